#pragma once
// The pair of haptics on/off buttons of a settings panel. The button that would change
// nothing is greyed out (or hidden); the choice is stored and applied at once.

#include "platform/engine/Engine.h"

namespace ui {
class Button;
}

class VibrationSettings final : public engine::Component {
 public:
  engine::Ref<ui::Button> OnBtn;
  engine::Ref<ui::Button> OffBtn;
  bool ShouldTurnOffObject = false;
  bool CanVibrate = true;

  void SetCanVibrationValue(bool Value);
  bool GetCanVibrationValue();
  void SetBtnValue();
  void OnBtnClick();
  void OffBtnClick();

  void Start() override;
};
