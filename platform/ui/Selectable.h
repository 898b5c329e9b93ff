#pragma once
// Base of the widgets a finger presses (buttons, sliders, input fields): the `interactable`
// switch, and the test of whether a press would reach the widget at all.

#include "platform/engine/Engine.h"

namespace ui {

class Selectable : public engine::Component {
 public:
  bool interactable = true;
  // Active, enabled, interactable, and no canvas group above forbids interaction.
  bool IsInteractable() const;
};

}  // namespace ui
