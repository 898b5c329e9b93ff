#pragma once
// The settings panel's aim-sensitivity slider: how many degrees the weapon camera turns per
// unit of drag, stored under "_$AimSensitivity". The menu's settings panel owns the slider;
// the Controller scene reads the stored value through Stored() when a level starts and hands
// it to WeaponsCameraRotation.SetRotationSensities.

#include "platform/engine/Engine.h"

namespace ui {
class Slider;
}

class AimSensitivitySettings final : public engine::Component {
 public:
  // The slider's range and the level's sensitivity when nothing (or nothing usable) is stored.
  static constexpr float kMinSensitivity = 0.03f;
  static constexpr float kMaxSensitivity = 0.3f;
  static constexpr float kDefaultSensitivity = 0.1f;

  engine::Ref<ui::Slider> sensitivitySlider;

  // Puts the stored sensitivity on the slider and connects its changes.
  void Awake() override;
  // Stores `value` limited to the slider's range.
  void SetSensitivity(float value);

  // The stored sensitivity; the default when the key is absent, and also, with a log line
  // naming the key and what was found, when it holds another type or a value out of range.
  static float Stored(engine::Engine& e);
};
