#pragma once
// The one player of the game's background music and button clicks, and the owner of the two
// player volumes (effects and music). It holds named channels, each a playback source on its
// own object routed to the music or the effects group of its mixer, and keeps the volumes in
// the settings store. The menu and the level each build one; the first live one is
// `instance` and later ones remove themselves. Callers (the menu, the level, the shop, the
// buttons through Audio_OnClick, the settings sliders through VolumeSettings) check
// `instance` first, so without a manager no sound plays and nothing fails.

#include <string>
#include <vector>

#include "core/Enums.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PerEngine.h"
#include "platform/engine/Random.h"

namespace audio {
class AudioSource;
}

enum class TypeOfAudio : int32_t { Sound = 0, Music = 1 };
enum class BackGroundType : int32_t { MenuIntro = 0, Factory = 1 };

// One sound channel, authored; `source` is made when the manager wakes.
struct Audio_Variables {
  std::string name;
  audio::AudioClipPtr clip;
  float vloume = 1;
  float pitch = 1;
  bool loop = false;
  bool awake = false;
  TypeOfAudio AudioType = TypeOfAudio::Sound;
  engine::Ref<audio::AudioSource> source;
};

class Audio_Manager final : public engine::Component {
 public:
  static inline engine::PerEngine<engine::Ref<Audio_Manager>> instance;
  // The level music's own draws, kept apart from the gameplay's random source so that the
  // choice of a track never changes how a level plays; one per run, so each call draws anew.
  static inline engine::PerEngine<engine::Random> musicRandom;

  audio::AudioMixerPtr mixer;
  audio::AudioMixerGroupPtr audioMixerForSound, audioMixerForMusic;
  std::vector<Audio_Variables> Audios;
  audio::AudioClipPtr BackGroundMenuIntro, BackGroundNormal1, BackGroundNormal2, BackGroundNormal3;
  audio::AudioClipPtr BackBtnSound, PlayBtnSound, ShopSelectSound, ShopEquipSound, ShopBuy_VideoSound,
      Settings_PauseSound, FreeRewardsSound, ShopPanalChangerSound;
  float SoundSliderValue = 1;
  float MusicSliderValue = 1;

  void Awake() override;
  void Start() override;

  void SetSoundClip(const std::string& Audio_OBJ_name, audio::AudioClipPtr clip);
  void PlaySound(const std::string& Audio_OBJ_name);
  void StopSound(const std::string& Audio_OBJ_name);
  void StopSound_All();
  void PlaySound_Clip(const std::string& Audio_OBJ_name, audio::AudioClipPtr clip, bool Check_If_Playing, float Pitch);
  void SetSoundValue(float SoundValue);
  void SetMusicValue(float MusicValue);
  void OnClickSound(ClickType ClickTypeX);
  void SetBackGround(BackGroundType BackGroundTypeX);

  // The first channel of that name (exact), or null.
  Audio_Variables* Find(const std::string& Audio_OBJ_name);

 private:
  bool live_ = false;  // became `instance`; a duplicate stays inert until it is removed
};
