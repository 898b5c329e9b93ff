/*
 * Stores colour and alpha keys sorted by time, and finds the pair around t separately in each
 * list. SetKeys has to clamp and sort first, since Locate stops at the first key that isn't
 * earlier than t. An empty list falls back to white or to full alpha.
 */
#include "platform/engine/Gradient.h"

#include <algorithm>

namespace engine {

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  for (auto& k : colorKeys) k.time = Mathf::Clamp01(k.time);
  for (auto& k : alphaKeys) k.time = Mathf::Clamp01(k.time);
  // Stable, so keys sharing a time keep the caller's order and form a hard step there.
  std::stable_sort(colorKeys.begin(), colorKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
}

namespace {
// Index of the first key at or after t, and the blend factor from the key before it.
template <class K>
void Locate(const std::vector<K>& keys, float t, size_t& hi, float& f) {
  hi = 0;
  while (hi < keys.size() && keys[hi].time < t) ++hi;
  if (hi == 0) { f = 1; return; }
  if (hi == keys.size()) { hi = keys.size() - 1; f = 1; return; }
  float span = keys[hi].time - keys[hi - 1].time;
  // Keys at 0.2 and 0.6 with t = 0.3 give f = 0.25.
  f = span <= 0 ? 1 : (t - keys[hi - 1].time) / span;
}
}  // namespace

Color Gradient::Evaluate(float t) const {
  t = Mathf::Clamp01(t);
  Color c = Color::white();
  if (!colorKeys_.empty()) {
    size_t hi;
    float f;
    Locate(colorKeys_, t, hi, f);
    c = (mode == GradientMode::Fixed || hi == 0) ? colorKeys_[hi].color
                                                 : Color::Lerp(colorKeys_[hi - 1].color, colorKeys_[hi].color, f);
  }
  float a = 1;
  if (!alphaKeys_.empty()) {
    size_t hi;
    float f;
    Locate(alphaKeys_, t, hi, f);
    a = (mode == GradientMode::Fixed || hi == 0) ? alphaKeys_[hi].alpha
                                                 : Mathf::LerpUnclamped(alphaKeys_[hi - 1].alpha, alphaKeys_[hi].alpha, f);
  }
  // Replaces whatever alpha the colour keys carried.
  c.a = a;
  return c;
}

}  // namespace engine
