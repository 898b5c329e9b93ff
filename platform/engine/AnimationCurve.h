#pragma once
// A curve of keyframes with tangents, evaluated with cubic Hermite interpolation, as effects
// use for alpha and scale over a normalised age. Outside its keys it clamps, loops or
// ping-pongs, separately before the first key and after the last.

#include <vector>

#include "platform/engine/Math.h"

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key; infinite: the curve steps here
  float outTangent = 0;  // slope leaving the key
  Keyframe() = default;
  Keyframe(float t, float v, float in = 0, float out = 0) : time(t), value(v), inTangent(in), outTangent(out) {}
};

enum class WrapMode { Clamp, Loop, PingPong };

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // Inserts in time order; a key at an existing time replaces it. Returns its index.
  int AddKey(Keyframe k);
  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return int(keys_.size()); }

  // No keys: 0. One key: its value.
  float Evaluate(float time) const;

  WrapMode preWrapMode = WrapMode::Clamp;
  WrapMode postWrapMode = WrapMode::Clamp;

  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
