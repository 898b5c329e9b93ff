/*
 * Runs an enemy from alert to removal. SetEnemyAlert sets IsShooting; Update then turns the enemy
 * and schedules BulletSystem, which fires and reopens ShootCheck for the next shot. Hits arrive
 * through the hit boxes that Start links to the enemy, and GetDamage either wounds it or kills it,
 * a kill starting the timed routine that reports the death and destroys the object. Once IsDead is
 * set, Update, BulletSystem and further hits return at once, so a shot already scheduled is
 * dropped.
 */
#include "game/actors/EnemyAi.h"

#include "core/YieldWaitSecondsScript.h"
#include "game/actors/AiBulletScript.h"
#include "game/actors/AutoDisablerOrDestroyer.h"
#include "game/actors/EnemyHitBox.h"
#include "game/actors/ShotAnnouncer.h"
#include "game/flow/GameManager.h"
#include "game/player/ControllerManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Random.h"
#include "platform/physics/Rigidbody.h"

void EnemyAi::Start() { SetupBodyParts(); }

void EnemyAi::SetupBodyParts() {
  for (auto& box : myBodyPartsHitBoxs)
    if (EnemyHitBox* b = box.get()) {
      b->myEnemyAi = this;
      b->CanSlowTime = CanSlowTime;
    }
}

void EnemyAi::Update() {
  if (IsDead) return;
  if (GameManager* gm = GameManager::instance.get()) {
    // Leaving OnGoing clears the alert itself, so a fresh SetEnemyAlert(true) is needed before the
    // enemy shoots again.
    if (gm->gameplayState != GameplayState::OnGoing) IsShooting = false;
    else if (IsShooting) ShootTowardsPlayer();
  }
  if (anim::Animator* a = myAnimator.get()) a->SetBool("Alert", IsShooting);
}

void EnemyAi::ShootTowardsPlayer() {
  ControllerManager* cm = ControllerManager::instance.get();
  if (!cm) return;
  if (engine::Transform* look = cm->EnemyLookAtPos.get()) transform().LookAt(look->position());
  EnemyGunData& gun = EnemyGunSettings;
  // Update comes here every frame while alert; this latch keeps each of those frames from
  // scheduling its own shot.
  if (!gun.ShootCheck) return;
  gun.ShootCheck = false;
  gun.Target = cm->EnemyBulletTargetPos;
  Invoke(&EnemyAi::BulletSystem, gun.GetShootDelay(engine().Service<engine::Random>()));
}

void EnemyAi::BulletSystem() {
  if (IsDead) return;
  EnemyGunData& gun = EnemyGunSettings;
  GameManager* gm = GameManager::instance.get();
  if (gm && gm->gameplayState == GameplayState::OnGoing) {
    if (engine::GameObject* flash = gun.MuzzleFlashPoint.get()) flash->SetActive(true);
    engine::GameObject* from = gun.BulletSpwanPoint.get();
    if (gun.BulletToSpwan && from) {
      engine::GameObject& bullet = engine().Instantiate(gun.BulletToSpwan, from->transform().position(),
                                                        from->transform().rotation());
      if (auto* b = bullet.GetComponent<AiBulletScript>()) b->SetupAiBullet(gun.Target.get(), &transform(), EnemyToPlayerDamage);
    }
  }
  // Reopened even if nothing was fired, otherwise a shot skipped while the level was not going on
  // would leave the enemy unable to shoot later.
  gun.ShootCheck = true;
}

void EnemyAi::ShootAfterHitDelayed() { EnemyGunSettings.ShootCheck = true; }

void EnemyAi::GetDamage(EnemyHitBox* hitBoxX, HitType hitType) {
  if (IsDead || !hitBoxX) return;
  // The first body hit on a two-hit enemy clears the flag and returns; the next one falls through
  // to the kill, as a head hit does at once.
  if (!hitBoxX->IsHead && Is2HitEnemy) {
    EnemyGunSettings.ShootCheck = false;
    Invoke(&EnemyAi::ShootAfterHitDelayed, 2.5f);
    Is2HitEnemy = false;
    if (anim::Animator* a = myAnimator.get()) a->SetTrigger("Hit");
    CreateHitSound();
    return;
  }
  IsDead = true;
  Is2HitEnemy = false;
  // The animator is stopped before physics takes over the body parts, so the two do not compete
  // for the pose.
  if (anim::Animator* a = myAnimator.get()) a->SetEnabled(false);
  if (engine::Component* h = HighlighterEffectScript.get()) h->SetEnabled(false);
  for (auto& part : myBodyParts)
    if (engine::Rigidbody* body = part.get()) body->SetIsKinematic(false);
  CreateHitSound();
  OnEnemyDestroy(hitBoxX->IsHead, hitType);
  // Comes after the parts stop being kinematic, because an impulse does not move a kinematic body.
  hitBoxX->TakeHit();
}

void EnemyAi::CreateHitSound() {
  if (!SoundObjectTemplate || HurtSounds.empty()) return;
  engine::Random* random = engine().Service<engine::Random>();
  const audio::AudioClipPtr& clip = HurtSounds[random ? size_t(random->Range(0, int(HurtSounds.size()))) : 0];
  engine::GameObject& copy = engine().Instantiate(SoundObjectTemplate, transform().position(), engine::Quaternion::identity());
  // Configured while switched off, so its self-removal is scheduled with the clip's length.
  copy.SetActive(false);
  if (auto* source = copy.GetComponent<audio::AudioSource>()) source->SetClip(clip);
  // A 1.2 s clip gives 1.45 s, so the object outlasts its sound.
  if (auto* off = copy.GetComponent<AutoDisablerOrDestroyer>()) off->DelayToCheck = (clip ? clip->length() : 0) + 0.25f;
  copy.SetActive(true);
}

void EnemyAi::OnEnemyDestroy(bool IsHeadShot, HitType hitType) { StartCoroutine(OnEnemyDestroyProcess(IsHeadShot, hitType)); }

engine::Routine EnemyAi::OnEnemyDestroyProcess(bool IsHeadShot, HitType hitType) {
  if (hitType == HitType::arrowHit && shotAnnouncer) {
    engine::GameObject& a = engine().Instantiate(shotAnnouncer, transform().position(), engine::Quaternion::identity());
    if (auto* announcer = a.GetComponent<ShotAnnouncer>()) announcer->Show(IsHeadShot);
  }
  if (GameManager* gm = GameManager::instance.get()) gm->AddKillToCounter(IsHeadShot, hitType);
  // Scaled time: at a time scale of 0.25 this wait would last 2.8 real seconds.
  co_await YieldWaitSecondsScript::waitForSeconds0_7;
  if (ControllerManager* cm = ControllerManager::instance.get()) cm->EnemyKilled();
  co_await YieldWaitSecondsScript::waitForSeconds6;
  engine().Destroy(&gameObject());
}

void EnemyAi::SetEnemyAlert(bool Value) {
  if (!IsDead) IsShooting = Value;
}
