#pragma once
// A colour gradient over 0..1: colour keys and alpha keys, evaluated separately and combined,
// blended linearly between keys or held fixed. Effects take a colour at a random point of one.

#include <vector>

#include "platform/engine/Math.h"

namespace engine {

struct GradientColorKey {
  Color color;
  float time = 0;
};
struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
};

enum class GradientMode { Blend, Fixed };

class Gradient {
 public:
  Gradient() = default;  // white, opaque
  Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
  }
  // Keys are sorted by time; times are limited to 0..1.
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }

  // Blend interpolates between the keys around t; Fixed holds each key's value from the key
  // before it up to its own time. Outside the keys the nearest key holds.
  Color Evaluate(float t) const;

  GradientMode mode = GradientMode::Blend;

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace engine
