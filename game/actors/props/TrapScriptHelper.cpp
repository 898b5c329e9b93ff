/*
 * Sorts what the falling part strikes: an enemy hit box takes trap damage and gets a blood impact,
 * other objects get a scenery impact.
 */
#include "game/actors/props/TrapScriptHelper.h"

#include "game/actors/EnemyAi.h"
#include "game/actors/EnemyHitBox.h"
#include "game/actors/LayerAndTagCheckerManager.h"
#include "platform/physics/Collision.h"

void TrapScriptHelper::OnCollisionEnter(const engine::Collision& collision) {
  engine::GameObject* other = collision.gameObject;
  if (!other) return;
  LayerAndTagCheckerManager* impacts = LayerAndTagCheckerManager::instance.get();
  if (EnemyHitBox* box = other->GetComponent<EnemyHitBox>()) {
    box->GetDamage(HitType::trapHit);
    // Damage does not depend on the impact manager; without one, only the impact is left out.
    if (impacts) {
      EnemyAi* enemy = box->myEnemyAi.get();
      impacts->BloodImapctSpwan(other, &gameObject(), enemy ? &enemy->transform() : nullptr);
    }
  } else if (impacts) {
    impacts->CheckEvnImpact(other, &gameObject());
  }
}
