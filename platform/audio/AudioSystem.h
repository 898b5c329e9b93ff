#pragma once
// The sound of one engine: the voices that sources play, the listener's volume and pause, and
// the device. Main-thread calls (Play, Stop, ...) and the device's Mix meet under one lock,
// kept inside this class.
//
// Sources play in real time: the engine's time scale does not slow them (pitch does), and a
// non-looping one stops after its clip's length divided by its pitch.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Engine.h"

namespace audio {

class AudioSource;

class AudioSystem final : public engine::EngineSystem {
 public:
  explicit AudioSystem(engine::Engine& e);
  ~AudioSystem() override;
  // The engine's audio system with a silent device, added on first use.
  static AudioSystem& Install(engine::Engine& e);

  // Replaces the device (the old one is stopped). Playback goes on where it was.
  void SetDevice(std::unique_ptr<AudioDevice> device);
  AudioDevice& device() { return *device_; }

  // Mixes `frames` frames of interleaved output in the device's format into `out` and moves
  // playback on by as much. With `out` null playback only moves on. Any thread.
  void Mix(float* out, int frames);

  void OnFrameBegin() override;

  // The listener (AudioListener forwards here).
  void SetListenerVolume(float v);
  float listenerVolume() const { return listenerVolume_; }
  void SetPause(bool paused);
  bool paused() const { return paused_; }

  // Voices, used by AudioSource. A handle is an index into the voice table.
  struct VoiceParams {
    float volume = 1, pitch = 1;
    bool loop = false, mute = false, ignoreListenerPause = false;
    AudioMixerGroupPtr group;
  };
  int CreateVoice();
  void ReleaseVoice(int voice);
  void StartVoice(int voice, AudioClipPtr clip, const VoiceParams& p, double startSeconds);
  void UpdateVoice(int voice, const VoiceParams& p);
  void StopVoice(int voice);
  void PauseVoice(int voice, bool paused);
  bool VoicePlaying(int voice) const;  // started, not stopped, not ended; paused counts as not playing
  bool VoicePaused(int voice) const;
  double VoiceTime(int voice) const;   // seconds into the clip
  void SetVoiceTime(int voice, double seconds);
  // A fire-and-forget voice tied to `owner` (stopped by StopOneShots). False when all
  // kMaxOneShots are busy.
  static constexpr int kMaxOneShots = 32;
  bool PlayOneShot(const void* owner, AudioClipPtr clip, const VoiceParams& p);
  void StopOneShots(const void* owner);
  bool OneShotsPlaying(const void* owner) const;
  int activeVoiceCount() const;

  // Sources register so that their settings reach their voices once a frame.
  void Add(AudioSource* s);
  void Remove(AudioSource* s);

 private:
  struct Voice {
    bool used = false, playing = false, paused = false;
    const void* owner = nullptr;  // one-shots only
    AudioClipPtr clip;
    double position = 0;  // frames into the clip
    VoiceParams params;
  };
  void Render(float* out, int frames);  // lock held
  engine::Engine& engine_;
  std::unique_ptr<AudioDevice> device_;
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;    // main voices of the sources
  std::vector<Voice> oneShots_;  // fixed size
  std::vector<AudioSource*> sources_;
  double pendingFrames_ = 0;
  double lastClock_ = -1;
  float listenerVolume_ = 1;
  bool paused_ = false;
};

}  // namespace audio
