/*
 * Samples keyframe tracks at a clip-local time. LocalTime wraps or clamps a running time into the
 * clip; Sample then interpolates the channels that have keys and reports them in a mask. Key
 * lookup is a binary search, so keys must be sorted by time.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>

namespace anim {

namespace {
template <class K>
size_t KeyBefore(const std::vector<K>& keys, float t) {
  // Index of the last key at or before t (0 when t is before the first).
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const K& k) { return v < k.time; });
  return it == keys.begin() ? 0 : size_t(it - keys.begin()) - 1;
}
engine::Vector3 SampleVector(const std::vector<VectorKey>& keys, float t) {
  size_t i = KeyBefore(keys, t);
  // Before the first key, or from the last one on, the end value is held. The list must not be
  // empty; Sample checks that first.
  if (i + 1 >= keys.size() || t <= keys[i].time) return keys[i].value;
  const VectorKey& a = keys[i];
  const VectorKey& b = keys[i + 1];
  float span = b.time - a.time;
  float u = span > 0 ? (t - a.time) / span : 1.0f;
  return engine::Vector3::LerpUnclamped(a.value, b.value, u);
}
engine::Quaternion SampleRotation(const std::vector<RotationKey>& keys, float t) {
  size_t i = KeyBefore(keys, t);
  if (i + 1 >= keys.size() || t <= keys[i].time) return keys[i].value;
  const RotationKey& a = keys[i];
  const RotationKey& b = keys[i + 1];
  float span = b.time - a.time;
  float u = span > 0 ? (t - a.time) / span : 1.0f;
  return engine::Quaternion::Slerp(a.value, b.value, u);
}
}  // namespace

void AnimationClip::SortEvents() {
  // Stable, so events at the same time keep the order they had in the list.
  std::stable_sort(events.begin(), events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

float AnimationClip::LocalTime(double t, bool looping) const {
  if (length <= 0) return 0;
  if (looping) {
    double r = std::fmod(t, double(length));
    // fmod keeps the sign of t: with length 2, t = -0.5 gives r = -0.5, which becomes 1.5.
    return float(r < 0 ? r + length : r);
  }
  return float(std::clamp(t, 0.0, double(length)));
}

// Channels without keys leave their part of out untouched.
uint8_t AnimationClip::Sample(size_t i, float t, BonePose& out) const {
  const BoneTrack& tr = tracks[i];
  uint8_t mask = 0;
  if (!tr.position.empty()) {
    out.position = SampleVector(tr.position, t);
    mask |= kPosition;
  }
  if (!tr.rotation.empty()) {
    out.rotation = SampleRotation(tr.rotation, t);
    mask |= kRotation;
  }
  if (!tr.scale.empty()) {
    out.scale = SampleVector(tr.scale, t);
    mask |= kScale;
  }
  return mask;
}

}  // namespace anim
