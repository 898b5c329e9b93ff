#pragma once
// A hit collider of an enemy (its head or a body part). Arrows, explosions and traps damage
// the enemy through it; the impulse in HitForce pushes this part if the hit kills.

#include "core/Enums.h"
#include "platform/engine/Engine.h"

class EnemyAi;

class EnemyHitBox final : public engine::Component {
 public:
  bool IsHead = false;
  engine::Ref<EnemyAi> myEnemyAi;  // filled by the enemy at start
  bool CanSlowTime = true;         // copied from the enemy at start
  engine::Vector3 HitForce = engine::Vector3::zero();

  void GetDamage(HitType hitType);
  void TakeHit();
};
