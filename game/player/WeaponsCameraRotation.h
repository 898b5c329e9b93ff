#pragma once
// The two pivots of the over-the-shoulder weapon camera (yaw and pitch), each with its limits
// and sensitivity; drags turn them, and ControllerManager brings them back to centre each
// time the archer sets off. Reached through AimControllerManager.WeaponsCameraRotationScript.

#include "platform/engine/Engine.h"

class ControllerManager;
class GameManager;

// One axis of a pivot, in degrees.
struct RangeVars {
  float Min = 0;
  float Max = 0;
  float Current = 0;
  float RotationSensitivity = 0;  // degrees per unit of drag
};

// Limits and sensitivities are the scene's settings (the rig builder fills them).
struct Restrictions {
  RangeVars LeftRightRotationLock;  // yaw
  RangeVars UpDownRotationLock;     // pitch
};

class WeaponsCameraRotation final : public engine::Component {
 public:
  engine::Ref<ControllerManager> controllerManager;
  engine::Ref<GameManager> gameManager;
  Restrictions RotationLocks;
  engine::Ref<engine::Transform> UpDownRotateObject;  // turned about its local X axis
  engine::Ref<engine::Transform> LeftRotateObject;    // turned about its local Y axis
  float ResetLerpTimeDelay = 3;
  bool ResetWeaponCameraRotater = false;

  void RotateUpDown(float value);
  void RotateLeftRight(float value);
  void ResetPivots() { ResetWeaponCameraRotater = true; }
  void SetRotationSensities(float SensitvityValue);

  void LateUpdate() override;

 private:
  bool Rotate(RangeVars& axis, float value);
  void ApplyPivots();
};
