#pragma once
// Scales a canvas with the screen: a layout authored at `referenceResolution` keeps its
// proportions on any screen, matching the width (0), the height (1) or a blend of the two
// (the logarithmic mean, so doubling one side counts as much as halving the other).

#include "platform/engine/Engine.h"

namespace ui {

class CanvasScaler final : public engine::Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  engine::Vector2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0;  // 0 width, 1 height
  float scaleFactor = 1;         // ConstantPixelSize only

  float ComputeScaleFactor(const engine::Screen& screen) const;
};

}  // namespace ui
