#pragma once
// Fits its rectangle to the screen's safe area (clear of notches and rounded corners) by
// setting the anchors to the safe area's corners as fractions of the screen. Applied once,
// when the object wakes; Apply can be called again after a change of screen.

#include "platform/engine/Engine.h"

namespace ui {

class SafeArea final : public engine::Component {
 public:
  void Awake() override { Apply(); }
  void Apply();
};

}  // namespace ui
