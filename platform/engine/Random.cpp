/*
 * Steps one 64-bit state in NextUInt and maps its output to the integers, floats and vectors that
 * callers ask for. After Seed, results depend only on the order and kind of calls. The rejection
 * loops let one call use several draws, so adding or moving a call shifts what is drawn later.
 */
#include "platform/engine/Random.h"

#include <algorithm>

namespace engine {

void Random::Seed(uint64_t seed) {
  state_ = 0;
  inc_ = (seed << 1u) | 1u;
  NextUInt();
  state_ += seed;
  NextUInt();
}

uint32_t Random::NextUInt() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
  uint32_t rot = uint32_t(old >> 59u);
  // When rot is 0 the mask turns a left shift of 32, which is undefined, into a shift of 0.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

uint32_t Random::Below(uint32_t bound) {
  // Lemire's multiply-and-reject: no modulo bias, usually one draw.
  uint64_t m = uint64_t(NextUInt()) * bound;
  uint32_t low = uint32_t(m);
  if (low < bound) {
    // This is 2^32 mod bound, the count of low values to redraw: 4 for a bound of 6.
    uint32_t threshold = uint32_t(-bound) % bound;
    while (low < threshold) {
      m = uint64_t(NextUInt()) * bound;
      low = uint32_t(m);
    }
  }
  return uint32_t(m >> 32);
}

int Random::Range(int min, int maxExclusive) {
  int64_t span = int64_t(maxExclusive) - int64_t(min);
  if (span == 0) return min;
  if (span > 0) return int(int64_t(min) + int64_t(Below(uint32_t(span))));
  // Range(5, 2) has span -3, so Below(3) takes 0 to 2 off 5 and gives 5, 4 or 3.
  return int(int64_t(min) - int64_t(Below(uint32_t(-span))));
}

float Random::value() {
  // 24 bits so that every result is exactly representable and 1 is reachable.
  return float(NextUInt() >> 8) / float(0xFFFFFF);
}

float Random::Range(float min, float max) {
  float v = min + (max - min) * value();
  // Rounding may step a hair outside the bounds; the contract is the closed range.
  return std::clamp(v, std::min(min, max), std::max(min, max));
}

Vector3 Random::insideUnitSphere() {
  for (;;) {
    Vector3 p{value() * 2 - 1, value() * 2 - 1, value() * 2 - 1};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 Random::onUnitSphere() {
  for (;;) {
    Vector3 p{value() * 2 - 1, value() * 2 - 1, value() * 2 - 1};
    float sq = p.sqrMagnitude();
    // The lower limit keeps a near-zero vector out of the division.
    if (sq <= 1.0f && sq > 1e-6f) return p / std::sqrt(sq);
  }
}

Vector2 Random::insideUnitCircle() {
  for (;;) {
    Vector2 p{value() * 2 - 1, value() * 2 - 1};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

}  // namespace engine
