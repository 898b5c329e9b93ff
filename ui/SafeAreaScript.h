#pragma once
// Fits its rectangle to the screen's safe area once, when created: the anchors become the
// safe rectangle's corners as fractions of the screen. A later change of orientation or
// resolution is not followed.

#include "platform/engine/Engine.h"

namespace ui {
class RectTransform;
}

class SafeAreaScript final : public engine::Component {
 public:
  engine::Ref<ui::RectTransform> rectTransform;
  engine::Rect safeArea;
  engine::Vector2 minAnchor, maxAnchor;

  void Awake() override;
};
