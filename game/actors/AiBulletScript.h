#pragma once
// An enemy's bullet: flies at the archer's bullet target, following it, and hurts him when it
// arrives. It cannot be dodged or blocked; it is removed 0.5 s after arriving.

#include "platform/engine/Engine.h"

class AiBulletScript final : public engine::Component {
 public:
  engine::Ref<engine::Transform> targetTransform;
  float speed = 200;
  bool Isreached = false;
  float PlayerDamage = 2;
  engine::Ref<engine::Transform> EnemyShooterTransform;

  void SetupAiBullet(engine::Transform* targetTransformX, engine::Transform* EnemyShooterTransformX,
                     float EnemyToPlayerDamage);

  void Update() override;
};
