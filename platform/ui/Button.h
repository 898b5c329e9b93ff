#pragma once
// A pressable button: a press and release over it (by a finger through the UISystem, or by
// PressButton) runs its onClick listeners while it is interactable.

#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace ui {

class Button final : public Selectable {
 public:
  UIEvent<> onClick;
  // Runs the listeners when interactable; true when it did.
  bool Click();
};

}  // namespace ui
