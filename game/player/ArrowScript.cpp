/*
 * Flies an arrow forward and settles what happens at its first hit. LateUpdate moves it until
 * OnTriggerEnter sets IsUsed; that method then lets the object hit react, alerts enemies nearby
 * and returns time to normal speed. An arrow that hits nothing is removed by SaftyCheckSystem,
 * started in Start. Both paths release the camera through EndFollow and may end the level through
 * OutOfArrowsCheck.
 */
#include "game/player/ArrowScript.h"

#include <vector>

#include "core/PhysicsLayers.h"
#include "core/YieldWaitSecondsScript.h"
#include "platform/engine/Random.h"  // before the enemy headers, which use it
#include "game/actors/EnemyAi.h"
#include "game/actors/EnemyHitBox.h"
#include "game/actors/EnemyTargetChecker.h"
#include "game/actors/LayerAndTagCheckerManager.h"
#include "game/actors/bonus/BonusItemPartScript.h"
#include "game/actors/props/ExplosiveScript.h"
#include "game/actors/props/MoneyBoxScript.h"
#include "game/actors/props/TrapScript.h"
#include "game/flow/GameManager.h"
#include "game/player/CiniCameraController.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/TrailRenderer.h"

void ArrowScript::Start() { StartCoroutine(SaftyCheckSystem()); }

void ArrowScript::LateUpdate() {
  if (!IsUsed) MoveArrow();
}

void ArrowScript::MoveArrow() {
  // Scaled by frame time, so speed does not depend on frame rate: a speed of 50 and a frame of
  // 0.02 s move the arrow 1 unit.
  transform().SetPosition(transform().position() + transform().forward() * (ArrowSpeed * time().deltaTime));
}

void ArrowScript::EndFollow() {
  if (CiniCameraController* cam = CiniCameraController::instance.get()) cam->ArrowFollowPoint.reset();
}

void ArrowScript::OutOfArrowsCheck() {
  GameManager* gm = GameManager::instance.get();
  // The OnGoing test keeps a level that has already ended from being lost as well.
  if (gm && gm->NumberOfArrows <= 0 && gm->gameplayState == GameplayState::OnGoing) gm->GameEnd_Lose(false);
}

engine::Routine ArrowScript::SaftyCheckSystem() {
  co_await YieldWaitSecondsScript::waitForSeconds4;
  // A used arrow has been dealt with by OnTriggerEnter and may still be stuck in its target, so
  // the timeout leaves it alone.
  if (IsUsed) co_return;
  // No hit came to restore the time scale, so the timeout does it.
  time().timeScale = 1;
  OutOfArrowsCheck();
  EndFollow();
  engine().Destroy(&gameObject());
}

void ArrowScript::OnTriggerEnter(engine::Collider& other) {
  // One arrow counts for one hit; further colliders it touches are ignored.
  if (IsUsed) return;
  if (EnemyTargetChecker* look = EnemyTargetChecker::instance.get())
    if (engine::GameObject* slowMo = look->SlowMoAudioObject.get())
      if (audio::AudioSource* s = slowMo->GetComponent<audio::AudioSource>()) s->Stop();
  // Set before any reaction runs, which also stops the movement in LateUpdate.
  IsUsed = true;
  if (engine::Rigidbody* body = myBody.get()) body->SetIsKinematic(true);
  if (engine::Collider* c = myCollider.get()) c->SetEnabled(false);
  if (render::TrailRenderer* t = trail.get()) t->SetEnabled(false);

  engine::GameObject& target = other.gameObject();
  LayerAndTagCheckerManager* impacts = LayerAndTagCheckerManager::instance.get();
  bool stays = false;
  auto impact = [&] {
    if (impacts) impacts->CheckEvnImpact(&target, &gameObject());
  };
  if (target.CompareTag("FlyingBox")) {
    // The offer's panel keeps its own slowed time, and nobody is alerted by a crate.
    if (GameManager* gm = GameManager::instance.get()) gm->FlyingBoxIsHit();
    if (engine::Rigidbody* body = myBody.get()) engine().Destroy(body);
    if (engine::Collider* c = myCollider.get()) engine().Destroy(c);
    engine().Destroy(&gameObject(), DestroyDelay);
    return;
  }
  ExplosiveScript* explosive = target.GetComponent<ExplosiveScript>();
  // A barrel on another layer falls through to the tests below and, if none match, is treated as
  // scenery.
  if (explosive && target.layer() != Layer::Explosive) explosive = nullptr;  // scenery unless live
  if (EnemyHitBox* box = target.GetComponent<EnemyHitBox>()) {
    // The force is written before GetDamage, so it is already in place when the damage is handled.
    box->HitForce = transform().forward() * hitForceMagnitude;
    box->GetDamage(HitType::arrowHit);
    // Parenting makes the arrow move with the part it struck; true keeps its place in the world.
    transform().SetParent(&other.transform(), true);
    if (impacts) {
      EnemyAi* enemy = box->myEnemyAi.get();
      impacts->BloodImapctSpwan(&target, &gameObject(), enemy ? &enemy->transform() : nullptr);
    }
    EndFollow();
    stays = true;
  } else if (explosive) {
    explosive->ExplodeObject();
    impact();
    EndFollow();
  } else if (MoneyBoxScript* chest = target.GetComponent<MoneyBoxScript>()) {
    chest->ExplodeBox();
    transform().SetParent(&other.transform(), true);
    impact();
    EndFollow();
    // Of the hits in this chain, only a chest and plain scenery check for a last arrow spent
    // without a win.
    OutOfArrowsCheck();
    if (GameManager* gm = GameManager::instance.get()) gm->AddGoldOnMoneyBox();
    stays = true;
  } else if (TrapScript* trap = target.GetComponent<TrapScript>()) {
    trap->ActivateTrap();
    transform().SetParent(&target.transform(), true);
    impact();
    EndFollow();
    stays = true;
  } else if (BonusItemPartScript* part = target.GetComponent<BonusItemPartScript>()) {
    part->GetDamage();
    transform().SetParent(&other.transform(), true);
    impact();
    // The arrow hangs on the part but does not set stays, so it still disappears after
    // DestroyDelay.
    EndFollow();
  } else {
    impact();
    transform().SetLocalScale(IncSize);
    EndFollow();
    OutOfArrowsCheck();
    if (GameManager* gm = GameManager::instance.get()) gm->CheckTutorial1();
  }

  // Living enemies near the hit start shooting.
  std::vector<engine::Collider*> near;
  engine::PhysicsWorld::Of(engine()).OverlapSphere(transform().position(), AlertRange, near, layer,
                                                   engine::QueryTriggerInteraction::Collide);
  // An enemy with several hit boxes in range is visited more than once, which is harmless because
  // the same value is written each time. Dead enemies get false, including one this arrow has just
  // killed if it is already marked dead.
  for (engine::Collider* c : near)
    if (EnemyHitBox* box = c->gameObject().GetComponent<EnemyHitBox>())
      if (EnemyAi* enemy = box->myEnemyAi.get()) enemy->IsShooting = !enemy->IsDead;
  time().timeScale = 1;

  // The arrow needs no physics any more; without body and collider it is just an object carried by
  // its parent.
  if (engine::Rigidbody* body = myBody.get()) engine().Destroy(body);
  if (engine::Collider* c = myCollider.get()) engine().Destroy(c);
  // Arrows in enemies, chests and traps have no removal time set here; the others go after
  // DestroyDelay.
  if (!stays) engine().Destroy(&gameObject(), DestroyDelay);
}
