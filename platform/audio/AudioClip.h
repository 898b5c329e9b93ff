#pragma once
// A sound in memory: interleaved float samples in -1..1, `samples` frames of `channels` each at
// `frequency` frames per second. Immutable once shared with sources (AudioClipPtr).

#include <memory>
#include <string>
#include <vector>

namespace audio {

class AudioClip {
 public:
  AudioClip(std::string name_, int lengthSamples, int channels, int frequency);

  std::string name;
  int samples() const { return samples_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  float length() const { return frequency_ > 0 ? float(samples_) / float(frequency_) : 0.0f; }

  // Interleaved samples, samples() * channels() of them.
  const std::vector<float>& data() const { return data_; }
  // Copies `count` values in from frame `offsetSamples`; false (and nothing copied) when they
  // do not fit.
  bool SetData(const float* values, size_t count, int offsetSamples);
  bool GetData(float* out, size_t count, int offsetSamples) const;
  float Sample(int frame, int channel) const { return data_[size_t(frame) * size_t(channels_) + size_t(channel)]; }

 private:
  int samples_, channels_, frequency_;
  std::vector<float> data_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace audio
