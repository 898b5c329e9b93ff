#pragma once
// A scrolling list: a finger dragging over it moves its `content` along the allowed axes
// (a press that turns into a drag is not a click on a button inside). Code may move the
// content too (a tween of its anchored position). With `clampToBounds`, the content's
// anchored position is kept inside [minPosition, maxPosition].

#include "platform/ui/RectTransform.h"

namespace ui {

class ScrollRect final : public engine::Component {
 public:
  engine::Ref<RectTransform> content;
  engine::Ref<RectTransform> viewport;  // null: this object's rectangle
  bool horizontal = true;
  bool vertical = true;
  bool clampToBounds = false;
  engine::Vector2 minPosition{-1e9f, -1e9f};
  engine::Vector2 maxPosition{1e9f, 1e9f};

  // Moves the content by a screen-space drag (pixels); the UISystem calls it.
  void OnDrag(engine::Vector2 screenDelta);
};

}  // namespace ui
