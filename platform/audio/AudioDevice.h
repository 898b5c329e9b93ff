#pragma once
// Where the mixed sound goes. A real device (the window's SDL device) pulls samples from its
// own thread by calling AudioSystem::Mix; the silent device of headless runs plays nothing,
// and the AudioSystem then advances playback itself by real frame time, so sources still
// start, stop and report their time as they would with sound.

namespace audio {

class AudioSystem;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual int sampleRate() const = 0;
  virtual int channels() const = 0;
  // True when the device calls AudioSystem::Mix from its own thread.
  virtual bool pullsSamples() const = 0;
  virtual void Start(AudioSystem& /*system*/) {}
  virtual void Stop() {}
};

class SilentAudioDevice final : public AudioDevice {
 public:
  explicit SilentAudioDevice(int rate = 48000, int channelCount = 2) : rate_(rate), channels_(channelCount) {}
  int sampleRate() const override { return rate_; }
  int channels() const override { return channels_; }
  bool pullsSamples() const override { return false; }

 private:
  int rate_, channels_;
};

}  // namespace audio
