/*
 * Predicts at release whether the shot deserves slow motion. CheckInSight casts one slightly
 * scattered ray and returns early unless it meets a suitable hit box or explosive; only then does
 * it hand the arrow to the camera, notify the tutorial and call SlowDownTime.
 */
#include "game/actors/EnemyTargetChecker.h"

#include "game/actors/EnemyAi.h"
#include "game/actors/EnemyHitBox.h"
#include "game/actors/props/ExplosiveScript.h"
#include "game/flow/GameManager.h"
#include "game/player/CiniCameraController.h"
#include "platform/engine/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

void EnemyTargetChecker::Awake() {
  if (!instance) instance = this;
}

void EnemyTargetChecker::CheckInSight(engine::Transform* AimFromTrasform, engine::Transform* ArrowFollowPoint) {
  if (!AimFromTrasform) return;
  engine::Random* random = engine().Service<engine::Random>();
  float a = random ? random->Range(-inaccuracy, inaccuracy) : 0.0f;
  float b = random ? random->Range(-inaccuracy, inaccuracy) : 0.0f;
  // With a = 0.1 and b = 0 the ray tilts up by about 5.7 degrees; an inaccuracy of 0 keeps it
  // exactly on the aim.
  engine::Vector3 dir = AimFromTrasform->forward() + AimFromTrasform->up() * a + AimFromTrasform->right() * b;
  dir = dir.magnitude() > 0.00001f ? dir.normalized() : engine::Vector3::zero();
  engine::RaycastHit hit;
  if (!engine::PhysicsWorld::Of(engine()).Raycast(AimFromTrasform->position(), dir, hit, range, mask)) return;
  if (!hit.collider) return;
  if (auto* box = hit.collider->GetComponent<EnemyHitBox>()) {
    if (!box->CanSlowTime) return;
    // A wounding body shot on a two-hit enemy is no killing shot.
    EnemyAi* ai = box->myEnemyAi.get();
    // The enemy clears Is2HitEnemy when wounded, so a second body shot passes this test.
    if (!box->IsHead && ai && ai->Is2HitEnemy) return;
  } else {
    auto* explosive = hit.collider->GetComponent<ExplosiveScript>();
    if (!explosive || !explosive->CanSlowTime) return;
  }
  if (CiniCameraController* cams = CiniCameraController::instance.get()) cams->ArrowFollowPoint = ArrowFollowPoint;
  if (GameManager* gm = GameManager::instance.get()) gm->CheckTutorial4();
  SlowDownTime();
}

void EnemyTargetChecker::SlowDownTime() {
  // One game second now takes four real seconds.
  time().timeScale = 0.25f;
  if (engine::GameObject* audio = SlowMoAudioObject.get()) audio->SetActive(true);
}
