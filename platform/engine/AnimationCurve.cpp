/*
 * Keeps keyframes in time order and turns a time into a value. Evaluate first wraps a time outside
 * the keys as its side's mode asks, then finds the segment around it and blends the end values and
 * slopes. The constructor and AddKey both keep the order that this search relies on.
 */
#include "platform/engine/AnimationCurve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // Stable, so keys with equal times keep their given order; unlike AddKey, this does not merge
  // them.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

int AnimationCurve::AddKey(Keyframe k) {
  auto it = std::lower_bound(keys_.begin(), keys_.end(), k.time, [](const Keyframe& a, float t) { return a.time < t; });
  if (it != keys_.end() && it->time == k.time) {
    *it = k;
  } else {
    it = keys_.insert(it, k);
  }
  return int(it - keys_.begin());
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (keys_.size() == 1) return keys_[0].value;
  float t0 = keys_.front().time, t1 = keys_.back().time;
  float len = t1 - t0;
  if (len > 0 && (time < t0 || time > t1)) {
    WrapMode m = time < t0 ? preWrapMode : postWrapMode;
    if (m == WrapMode::Loop) time = t0 + Mathf::Repeat(time - t0, len);
    else if (m == WrapMode::PingPong) time = t0 + Mathf::PingPong(time - t0, len);
  }
  // Clamp is applied here; past these two lines the search below stops at the last key at the
  // latest.
  if (time <= t0) return keys_.front().value;
  if (time >= t1) return keys_.back().value;

  size_t i = 1;
  while (keys_[i].time < time) ++i;
  const Keyframe& a = keys_[i - 1];
  const Keyframe& b = keys_[i];
  float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
  // Keys (0, 0) and (2, 10) with flat tangents at time 1: s = 0.5, h00 = h01 = 0.5, result 5.
  float s = (time - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

AnimationCurve AnimationCurve::Linear(float ts, float vs, float te, float ve) {
  float slope = te == ts ? 0 : (ve - vs) / (te - ts);
  return AnimationCurve({Keyframe(ts, vs, 0, slope), Keyframe(te, ve, slope, 0)});
}

AnimationCurve AnimationCurve::EaseInOut(float ts, float vs, float te, float ve) {
  return AnimationCurve({Keyframe(ts, vs, 0, 0), Keyframe(te, ve, 0, 0)});
}

AnimationCurve AnimationCurve::Constant(float ts, float te, float v) {
  return AnimationCurve({Keyframe(ts, v, 0, 0), Keyframe(te, v, 0, 0)});
}

}  // namespace engine
