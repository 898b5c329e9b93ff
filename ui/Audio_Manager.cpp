/*
 * Builds one playback source per authored channel and drives them all by channel name. Awake
 * claims the shared instance and creates the sources, and Start then restores or first records the
 * two volumes. The play, stop and clip methods look the channel up with Find and do nothing when
 * the name is unknown or its source is gone. Clicks and background music are ordinary channels
 * named "BtnClick" and "BackGround", whose clip is swapped before each play.
 */
#include "ui/Audio_Manager.h"

#include <cmath>

#include "core/StoredKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Random.h"
#include "platform/storage/SettingsStore.h"

void Audio_Manager::Awake() {
  if (instance.get()) {
    // A duplicate takes its whole object with it and returns before live_ is set, so it makes no
    // sources and its Start leaves the volumes alone.
    engine().Destroy(&gameObject());
    return;
  }
  instance = engine::Ref<Audio_Manager>(this);
  live_ = true;
  for (Audio_Variables& a : Audios) {
    // Each channel gets its own object so that a clip, pitch or stop on one never touches another.
    engine::GameObject& go = engine().CreateGameObject(a.name, &transform());
    auto& s = go.AddComponent<audio::AudioSource>();
    // Playing on wake is off so that the channel's own `awake` flag decides, and only after the
    // clip, volume, pitch and mixer group are in place.
    s.playOnAwake = false;
    s.SetClip(a.clip);
    s.volume = a.vloume;
    s.pitch = a.pitch;
    s.loop = a.loop;
    s.outputAudioMixerGroup = a.AudioType == TypeOfAudio::Music ? audioMixerForMusic : audioMixerForSound;
    a.source = engine::Ref<audio::AudioSource>(&s);
    if (a.awake) s.Play();
  }
}

void Audio_Manager::Start() {
  if (!live_) return;
  storage::SettingsStore* store = engine().Service<storage::SettingsStore>();
  if (!store) return;
  // A non-zero flag means volumes were recorded by an earlier run. A missing volume key falls back
  // to the slider field's present value.
  if (store->GetInt(StoredKeys::IniAudioPref) != 0) {
    SetSoundValue(store->GetFloat(StoredKeys::Sound, SoundSliderValue));
    SetMusicValue(store->GetFloat(StoredKeys::Music, MusicSliderValue));
  } else {
    // The first run keeps the mixer's authored levels and only records the sliders' values.
    store->SetInt(StoredKeys::IniAudioPref, 1);
    store->SetFloat(StoredKeys::Sound, SoundSliderValue);
    store->SetFloat(StoredKeys::Music, MusicSliderValue);
  }
}

// The pointer leads into Audios, so it is valid only until that vector is resized. When two
// channels share a name, the later one can't be reached by name, though StopSound_All still stops
// it.
Audio_Variables* Audio_Manager::Find(const std::string& Audio_OBJ_name) {
  for (Audio_Variables& a : Audios)
    if (a.name == Audio_OBJ_name) return &a;
  return nullptr;
}

// Changes the source only; the channel's authored `clip` stays as it was. A null clip leaves the
// current one in place.
void Audio_Manager::SetSoundClip(const std::string& Audio_OBJ_name, audio::AudioClipPtr clip) {
  Audio_Variables* a = Find(Audio_OBJ_name);
  if (!a || !clip) return;
  if (audio::AudioSource* s = a->source.get()) s->SetClip(std::move(clip));
}

void Audio_Manager::PlaySound(const std::string& Audio_OBJ_name) {
  if (Audio_Variables* a = Find(Audio_OBJ_name))
    if (audio::AudioSource* s = a->source.get()) s->Play();
}

void Audio_Manager::StopSound(const std::string& Audio_OBJ_name) {
  if (Audio_Variables* a = Find(Audio_OBJ_name))
    if (audio::AudioSource* s = a->source.get()) s->Stop();
}

void Audio_Manager::StopSound_All() {
  for (Audio_Variables& a : Audios)
    if (audio::AudioSource* s = a.source.get()) s->Stop();
}

// With Check_If_Playing set, a busy channel is left alone before its clip or pitch is touched.
// Otherwise a null clip replays the present one. The new clip and pitch stay on the source, so a
// later PlaySound uses them too.
void Audio_Manager::PlaySound_Clip(const std::string& Audio_OBJ_name, audio::AudioClipPtr clip, bool Check_If_Playing,
                                   float Pitch) {
  Audio_Variables* a = Find(Audio_OBJ_name);
  audio::AudioSource* s = a ? a->source.get() : nullptr;
  if (!s || (Check_If_Playing && s->isPlaying())) return;
  if (clip) s->SetClip(std::move(clip));
  s->pitch = Pitch;
  s->Play();
}

// The field and the store keep the linear slider value, while the mixer gets decibels: 1 gives 0
// dB, 0.5 about -6 dB and 0.1 gives -20 dB.
void Audio_Manager::SetSoundValue(float SoundValue) {
  SoundSliderValue = SoundValue;
  if (mixer) mixer->SetFloat("SfxVolume", 20 * std::log10(SoundValue));
  if (auto* store = engine().Service<storage::SettingsStore>()) store->SetFloat(StoredKeys::Sound, SoundValue);
}

void Audio_Manager::SetMusicValue(float MusicValue) {
  MusicSliderValue = MusicValue;
  if (mixer) mixer->SetFloat("MusicVolume", 20 * std::log10(MusicValue));
  if (auto* store = engine().Service<storage::SettingsStore>()) store->SetFloat(StoredKeys::Music, MusicValue);
}

void Audio_Manager::OnClickSound(ClickType ClickTypeX) {
  StopSound("BtnClick");
  // Stays null for a kind without a case, and the channel then replays whatever clip it last had.
  const audio::AudioClipPtr* clip = nullptr;
  switch (ClickTypeX) {
    case ClickType::BackBtn: clip = &BackBtnSound; break;
    case ClickType::PlayBtn: clip = &PlayBtnSound; break;
    case ClickType::ShopSelect: clip = &ShopSelectSound; break;
    case ClickType::ShopEquip: clip = &ShopEquipSound; break;
    case ClickType::ShopBuy_Video: clip = &ShopBuy_VideoSound; break;
    case ClickType::Settings_Pause: clip = &Settings_PauseSound; break;
    case ClickType::FreeRewards: clip = &FreeRewardsSound; break;
    case ClickType::ShopPanalChanger: clip = &ShopPanalChangerSound; break;
  }
  if (clip) SetSoundClip("BtnClick", *clip);
  PlaySound("BtnClick");
}

void Audio_Manager::SetBackGround(BackGroundType BackGroundTypeX) {
  StopSound("BackGround");
  if (BackGroundTypeX == BackGroundType::MenuIntro) {
    SetSoundClip("BackGround", BackGroundMenuIntro);
  } else if (BackGroundTypeX == BackGroundType::Factory) {
    // 0 and 1 pick the first two tracks and any other draw the third. A type that matches neither
    // branch restarts the clip already on the channel.
    int pick = musicRandom.value().Range(0, 3);
    SetSoundClip("BackGround", pick == 0 ? BackGroundNormal1 : pick == 1 ? BackGroundNormal2 : BackGroundNormal3);
  }
  PlaySound("BackGround");
}
