/*
 * Allocates the fixed sample buffer of a sound and copies blocks of interleaved values in and out
 * of it.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>

namespace audio {

AudioClip::AudioClip(std::string name_, int lengthSamples, int channels, int frequency)
    : name(std::move(name_)),
      samples_(std::max(0, lengthSamples)),
      channels_(std::clamp(channels, 1, 8)),
      frequency_(std::max(1, frequency)),
      data_(size_t(samples_) * size_t(channels_), 0.0f) {}

bool AudioClip::SetData(const float* values, size_t count, int offset) {
  // The offset counts frames and `count` counts single values: in a stereo clip, offset 100 starts
  // at value 200. The size test refuses a block that overruns the end, never shortening it.
  size_t start = size_t(std::max(0, offset)) * size_t(channels_);
  if (offset < 0 || start + count > data_.size()) return false;
  std::copy(values, values + count, data_.begin() + long(start));
  return true;
}

bool AudioClip::GetData(float* out, size_t count, int offset) const {
  size_t start = size_t(std::max(0, offset)) * size_t(channels_);
  if (offset < 0 || start + count > data_.size()) return false;
  std::copy(data_.begin() + long(start), data_.begin() + long(start + count), out);
  return true;
}

}  // namespace audio
