#pragma once
// The root of a screen-space user interface. It covers the screen: its rectangle is the
// screen size divided by the scale factor (from a CanvasScaler on the same object, else 1),
// centred on the screen, so world units below it are screen pixels. Canvases are drawn and
// hit-tested in `sortingOrder` (higher on top). Registers itself with the UISystem while
// enabled. Needs a RectTransform on the same object.

#include "platform/engine/Engine.h"

namespace ui {

class Canvas final : public engine::Component {
 public:
  int sortingOrder = 0;

  float scaleFactor() const;
  engine::Vector2 size() const;  // in canvas units
  // True when no ancestor carries a canvas; nested canvases belong to their root's pass.
  bool isRootCanvas() const;
  // Centres the canvas on the screen at its scale. The UI pass calls it every frame.
  void FitToScreen();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace ui
