#pragma once
// A seeded source of random numbers. Each engine run keeps its own (the harness provides one
// to the engine; the game passes it to whatever draws), so a run repeats exactly for a seed.
// The generator is PCG32 with our own mappings to ranges, so the sequence is the same on
// every compiler and standard library.

#include <cstdint>

#include "platform/engine/Math.h"

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
  void Seed(uint64_t seed);

  // Uniform in [min, maxExclusive). Equal bounds give min; when maxExclusive < min the
  // result lies in (maxExclusive, min], so a swapped pair still draws from the same span.
  int Range(int min, int maxExclusive);
  // Uniform in [min, max], both ends included.
  float Range(float min, float max);
  // Uniform in [0, 1], both ends included.
  float value();

  Vector3 insideUnitSphere();
  Vector3 onUnitSphere();
  Vector2 insideUnitCircle();

  uint32_t NextUInt();

 private:
  uint32_t Below(uint32_t bound);  // unbiased, in [0, bound)
  uint64_t state_ = 0;
  uint64_t inc_ = 0;
};

}  // namespace engine
