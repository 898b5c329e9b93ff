/*
 * Turns a component's public fields into the settings of one voice in the AudioSystem, which does
 * the actual playing. The system pointer and the voice are obtained together on first use, so a
 * null system_ means there is nothing to stop, pause or query. One-shots take slots of their own,
 * found again by this object's address.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace audio {

namespace {
AudioSystem::VoiceParams ParamsOf(const AudioSource& s, float volumeScale = 1) {
  // A non-finite volume or scale becomes silence and a non-finite pitch becomes normal speed. The
  // scale has no upper bound: volume 0.5 with scale 3 gives 1.5.
  AudioSystem::VoiceParams p;
  float v = std::isfinite(s.volume) ? std::clamp(s.volume, 0.0f, 1.0f) : 0.0f;
  p.volume = v * (std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f);
  p.pitch = std::isfinite(s.pitch) ? std::clamp(s.pitch, 0.0f, 3.0f) : 1.0f;
  p.loop = s.loop;
  p.mute = s.mute;
  p.ignoreListenerPause = s.ignoreListenerPause;
  p.group = s.outputAudioMixerGroup;
  return p;
}
}  // namespace

AudioSource::~AudioSource() {
  if (!system_) return;
  // The system holds this object's raw pointer in its source list and as the owner of one-shots,
  // so both must go before the memory does.
  system_->Remove(this);
  system_->StopOneShots(this);
  if (voice_ >= 0) system_->ReleaseVoice(voice_);
}

AudioSystem& AudioSource::System() {
  if (!system_) {
    system_ = &AudioSystem::Install(engine());
    voice_ = system_->CreateVoice();
  }
  return *system_;
}

void AudioSource::SetClip(AudioClipPtr c) {
  if (c == clip_) return;
  if (system_) system_->StopVoice(voice_);
  clip_ = std::move(c);
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) return;  // a switched-off source stays silent
  // System() is sequenced before the arguments since C++17, so voice_ is already valid on a first
  // call.
  System().StartVoice(voice_, clip_, ParamsOf(*this), 0);
}

void AudioSource::PlayOneShot(AudioClipPtr c, float volumeScale) {
  if (!c || !isActiveAndEnabled()) return;
  if (!System().PlayOneShot(this, std::move(c), ParamsOf(*this, volumeScale)))
    engine().log().Warning("AudioSource on '" + gameObject().name + "': too many one-shots at once; one dropped");
}

void AudioSource::Stop() {
  if (!system_) return;
  system_->StopVoice(voice_);
  system_->StopOneShots(this);
}

void AudioSource::Pause() {
  if (system_) system_->PauseVoice(voice_, true);
}
void AudioSource::UnPause() {
  if (system_) system_->PauseVoice(voice_, false);
}

bool AudioSource::isPlaying() const {
  return system_ && (system_->VoicePlaying(voice_) || system_->OneShotsPlaying(this));
}

float AudioSource::time() const { return system_ ? float(system_->VoiceTime(voice_)) : 0.0f; }
void AudioSource::SetTime(float seconds) {
  if (system_ && std::isfinite(seconds)) system_->SetVoiceTime(voice_, seconds);
}

void AudioSource::SyncToVoice() {
  if (system_ && voice_ >= 0) system_->UpdateVoice(voice_, ParamsOf(*this));
}

void AudioSource::OnEnable() {
  System().Add(this);
  if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (system_) system_->Remove(this);
}

}  // namespace audio
