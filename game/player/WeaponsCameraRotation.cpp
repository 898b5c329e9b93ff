#include "game/player/WeaponsCameraRotation.h"

#include <cmath>

#include "game/flow/GameManager.h"
#include "game/player/ControllerManager.h"

using engine::Quaternion;

bool WeaponsCameraRotation::Rotate(RangeVars& axis, float value) {
  if (ControllerManager* c = controllerManager.get(); c && c->TouchInputBlocked) return false;
  // The limit is tested before the step, so the last step may overshoot by less than a step.
  if (value < 0 && axis.Current > axis.Min)
    axis.Current -= std::fabs(value) * axis.RotationSensitivity;
  else if (value > 0 && axis.Max > axis.Current)
    axis.Current += std::fabs(value) * axis.RotationSensitivity;
  else
    return false;
  ApplyPivots();
  if (GameManager* gm = gameManager.get()) gm->CheckTutorial3();
  return true;
}

void WeaponsCameraRotation::RotateUpDown(float value) { Rotate(RotationLocks.UpDownRotationLock, value); }
void WeaponsCameraRotation::RotateLeftRight(float value) { Rotate(RotationLocks.LeftRightRotationLock, value); }

void WeaponsCameraRotation::SetRotationSensities(float SensitvityValue) {
  RotationLocks.LeftRightRotationLock.RotationSensitivity = SensitvityValue;
  RotationLocks.UpDownRotationLock.RotationSensitivity = SensitvityValue;
}

void WeaponsCameraRotation::ApplyPivots() {
  if (engine::Transform* p = UpDownRotateObject.get())
    p->SetLocalRotation(Quaternion::Euler(RotationLocks.UpDownRotationLock.Current, 0, 0));
  if (engine::Transform* y = LeftRotateObject.get())
    y->SetLocalRotation(Quaternion::Euler(0, RotationLocks.LeftRightRotationLock.Current, 0));
}

void WeaponsCameraRotation::LateUpdate() {
  if (!ResetWeaponCameraRotater) return;
  float t = engine::Mathf::Clamp01(time().deltaTime * ResetLerpTimeDelay);
  float& pitch = RotationLocks.UpDownRotationLock.Current;
  float& yaw = RotationLocks.LeftRightRotationLock.Current;
  pitch += (0 - pitch) * t;
  yaw += (0 - yaw) * t;
  ApplyPivots();
  // A signed test: a negative angle counts as arrived at once.
  if (pitch <= 0.1f && yaw <= 0.1f) {
    pitch = 0;
    yaw = 0;
    ApplyPivots();
    ResetWeaponCameraRotater = false;
  }
}
