#pragma once
// An authored animation: bone tracks (keyframed local position, rotation and scale of named
// child transforms) and events at times. Clips are immutable once built and shared between
// every Animator and Animation that plays them.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace anim {

struct VectorKey {
  float time = 0;
  engine::Vector3 value;
};
struct RotationKey {
  float time = 0;
  engine::Quaternion value;
};

// One animated child, addressed by a path below the animated object ("Spine" or "Hips/Spine").
// A track animates only the channels that have keys.
struct BoneTrack {
  std::string path;
  std::vector<VectorKey> position;
  std::vector<RotationKey> rotation;
  std::vector<VectorKey> scale;
};

// Calls `function` on the components of the animated object, with `argument`.
struct AnimationEvent {
  float time = 0;
  std::string function;
  std::string argument;
};

enum ChannelMask : uint8_t { kPosition = 1, kRotation = 2, kScale = 4 };

struct BonePose {
  engine::Vector3 position;
  engine::Quaternion rotation;
  engine::Vector3 scale{1, 1, 1};
};

class AnimationClip {
 public:
  std::string name;
  float length = 1;   // seconds
  bool loop = false;  // a looping clip wraps; a non-looping one holds its last pose
  std::vector<BoneTrack> tracks;
  std::vector<AnimationEvent> events;  // kept sorted by time (SortEvents)

  void SortEvents();
  // Clip-local time for a time measured since the clip started.
  float LocalTime(double t) const { return LocalTime(t, loop); }
  float LocalTime(double t, bool looping) const;
  // Samples the channels of track `i` at clip-local time; returns which channels it set.
  uint8_t Sample(size_t i, float localTime, BonePose& out) const;

  // Calls f(event) for every event whose time, on the unwrapped timeline of a clip started at
  // 0, lies in (t0, t1] (or [t0, t1] when `includeStart`), in time order; each pass through a
  // looping clip fires its events again. f returns false to stop. At most `kMaxPasses` passes
  // are walked in one call, so a tiny looping clip cannot stall a frame.
  static constexpr int kMaxPasses = 64;
  template <class F>
  void ForEachEvent(double t0, double t1, bool includeStart, F&& f) const {
    ForEachEvent(t0, t1, includeStart, loop, f);
  }
  template <class F>
  void ForEachEvent(double t0, double t1, bool includeStart, bool looping, F&& f) const {
    if (events.empty() || t1 < t0) return;
    if (!looping || length <= 0) {
      for (const AnimationEvent& e : events) {
        double at = e.time;
        if ((at > t0 || (includeStart && at >= t0)) && at <= t1)
          if (!f(e)) return;
      }
      return;
    }
    double L = length;
    int64_t k0 = int64_t(std::floor(t0 / L));
    int64_t k1 = int64_t(std::floor(t1 / L));
    if (k0 < 0) k0 = 0;
    if (k1 - k0 >= kMaxPasses) k0 = k1 - kMaxPasses + 1;
    for (int64_t k = k0; k <= k1; ++k) {
      for (const AnimationEvent& e : events) {
        double at = double(k) * L + e.time;
        if ((at > t0 || (includeStart && at >= t0)) && at <= t1)
          if (!f(e)) return;
      }
    }
  }
};

using ClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace anim
