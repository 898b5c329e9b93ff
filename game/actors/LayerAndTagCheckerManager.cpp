/*
 * Chooses an effect for what was struck and spawns it at the striking object's position. Both
 * public entry points go through CreateImpactOnPoint, which does the null checks for them; the
 * blood pool is the exception, being placed relative to the enemy.
 */
#include "game/actors/LayerAndTagCheckerManager.h"

#include "platform/engine/Random.h"

void LayerAndTagCheckerManager::Awake() {
  if (!instance) instance = this;
}

engine::GameObject* LayerAndTagCheckerManager::CreateImpactOnPoint(const engine::Prefab& ImpactToMake,
                                                                   engine::GameObject* ObjectSendingCall,
                                                                   engine::GameObject* ObjectToCheck) {
  if (!ImpactToMake || !ObjectSendingCall || !ObjectToCheck) return nullptr;
  // The forward vector's components are used as degrees, so each axis turns by at most 1: a
  // forward of (0, 0, 1) gives angles of (0, 0, -1).
  engine::Transform& sender = ObjectSendingCall->transform();
  // The copy hangs under what was struck so it moves with it; a near-identity turn suffices.
  return &engine().Instantiate(ImpactToMake, sender.position(), engine::Quaternion::Euler(-sender.forward()),
                               &ObjectToCheck->transform());
}

void LayerAndTagCheckerManager::CheckEvnImpact(engine::GameObject* ObjectToCheck, engine::GameObject* ObjectSendingCall) {
  if (!ObjectToCheck) return;
  const engine::Prefab& impact = ObjectToCheck->CompareTag("Chicken") ? Impacts.FeathersImpact : Impacts.DirtImpact;
  CreateImpactOnPoint(impact, ObjectSendingCall, ObjectToCheck);
}

void LayerAndTagCheckerManager::BloodImapctSpwan(engine::GameObject* ObjectToCheck, engine::GameObject* ObjectSendingCall,
                                                 engine::Transform* MainEnemyPos) {
  CreateImpactOnPoint(Impacts.BloodImapct, ObjectSendingCall, ObjectToCheck);
  // The blood impact above does not depend on the pool, so a missing enemy transform or an empty
  // list drops only the pool.
  if (!MainEnemyPos || Impacts.BloodPool.empty()) return;
  engine::Random* random = engine().Service<engine::Random>();
  // Without a random source the first pool is used.
  size_t i = random ? size_t(random->Range(0, int(Impacts.BloodPool.size()))) : 0;
  if (!Impacts.BloodPool[i]) return;
  // The template's own root pose is its place relative to the enemy.
  engine::GameObject& pool = engine().Instantiate(Impacts.BloodPool[i], MainEnemyPos);
  (void)pool;
}
