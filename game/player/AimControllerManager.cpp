/*
 * Turns the bone in LateUpdate by the angle that still separates the aiming node's forward from
 * the target.
 */
#include "game/player/AimControllerManager.h"

using engine::Quaternion;
using engine::Vector3;

void AimControllerManager::Awake() {
  if (!instance) instance = this;
}

void AimControllerManager::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void AimControllerManager::AimAtTarget(Vector3 targetPosition) {
  engine::Transform* aim = aimTransform.get();
  engine::Transform* b = bone.get();
  if (!aim || !b) return;
  Vector3 toTarget = targetPosition - aim->position();
  Quaternion turn = Quaternion::FromToRotation(aim->forward(), toTarget);
  // The turn is in world space, so it multiplies from the left; swapped, it would act in the
  // bone's own axes.
  b->SetRotation(turn * b->rotation());
}

void AimControllerManager::LateUpdate() {
  if (!InAimMode) return;
  if (engine::Transform* t = targetTransform.get()) AimAtTarget(t->position());
}
