#pragma once
// Plays a clip on its object: volume, pitch, loop, mute, the mixer group it goes to, and
// fire-and-forget one-shots. With playOnAwake it plays each time it is switched on; switching
// it off stops it. Settings changed on the fields reach the sound at the next frame; Play
// takes them at once.

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Component.h"

namespace audio {

class AudioSystem;

class AudioSource final : public engine::Component {
 public:
  AudioSource() = default;
  explicit AudioSource(AudioClipPtr c) : clip_(std::move(c)) {}
  ~AudioSource() override;

  const AudioClipPtr& clip() const { return clip_; }
  // A new clip stops what is playing.
  void SetClip(AudioClipPtr c);

  float volume = 1;  // 0..1
  float pitch = 1;   // 0..3; 2 plays twice as fast
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;
  bool ignoreListenerPause = false;
  AudioMixerGroupPtr outputAudioMixerGroup;  // none: straight to the listener

  void Play();
  void PlayOneShot(AudioClipPtr c, float volumeScale = 1);
  void Stop();  // also stops its one-shots
  void Pause();
  void UnPause();
  // The clip or a one-shot is sounding (a paused source is not playing).
  bool isPlaying() const;
  float time() const;
  void SetTime(float seconds);

  void OnEnable() override;
  void OnDisable() override;
  void SyncToVoice();

 private:
  AudioSystem& System();
  AudioClipPtr clip_;
  AudioSystem* system_ = nullptr;
  int voice_ = -1;
};

}  // namespace audio
