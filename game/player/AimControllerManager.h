#pragma once
// Bends the character's spine after the animation pose each frame, so that the aiming node
// of the character points at the aim target that moves with the weapon camera's pivots.
// ControllerManager switches it on at a point and off while walking; the pull-string event
// switches it on too; PlayerItemSelector gives it the selected character's spine.

#include "platform/engine/Engine.h"
#include "platform/engine/PerEngine.h"

class WeaponsCameraRotation;

class AimControllerManager final : public engine::Component {
 public:
  engine::Ref<engine::Transform> targetTransform;
  bool InAimMode = false;
  engine::Ref<engine::Transform> aimTransform;
  engine::Ref<engine::Transform> bone;
  static inline engine::PerEngine<engine::Ref<AimControllerManager>> instance;
  engine::Ref<WeaponsCameraRotation> WeaponsCameraRotationScript;

  void AimAtTarget(engine::Vector3 targetPosition);
  void SetInAimMode(bool IsInAim) { InAimMode = IsInAim; }
  void SetTargetBone(engine::Transform* targetBone) { bone = targetBone; }

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;
};
