/*
 * Passes hits to the owning enemy, which calls TakeHit back only for a killing hit, once its body
 * parts are dynamic.
 */
#include "game/actors/EnemyHitBox.h"

#include "game/actors/EnemyAi.h"
#include "platform/physics/Rigidbody.h"

void EnemyHitBox::GetDamage(HitType hitType) {
  EnemyAi* ai = myEnemyAi.get();
  if (!ai || ai->IsDead) return;
  ai->GetDamage(this, hitType);
}

void EnemyHitBox::TakeHit() {
  if (HitForce == engine::Vector3::zero()) return;
  if (auto* body = GetComponent<engine::Rigidbody>())
    body->AddForceAtPosition(HitForce, transform().position(), engine::ForceMode::Impulse);
}
