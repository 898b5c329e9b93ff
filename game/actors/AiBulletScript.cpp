/*
 * Homes on the target each frame and applies its damage once on arrival. SetupAiBullet must supply
 * the target first, as Update does nothing without one.
 */
#include "game/actors/AiBulletScript.h"

#include "game/flow/GameManager.h"
#include "game/player/ControllerManager.h"

void AiBulletScript::SetupAiBullet(engine::Transform* targetTransformX, engine::Transform* EnemyShooterTransformX,
                                   float EnemyToPlayerDamage) {
  targetTransform = targetTransformX;
  EnemyShooterTransform = EnemyShooterTransformX;
  PlayerDamage = EnemyToPlayerDamage;
}

void AiBulletScript::Update() {
  engine::Transform* target = targetTransform.get();
  if (!target) return;
  engine::Transform& t = transform();
  engine::Vector3 goal = target->position();
  // The step never overshoots: at speed 200 a 0.02 s frame moves at most 4 units and stops on the
  // goal.
  t.SetPosition(engine::Vector3::MoveTowards(t.position(), goal, speed * time().deltaTime));
  if (Isreached || engine::Vector3::Distance(t.position(), goal) >= 0.001f) return;
  Isreached = true;
  GameManager* gm = GameManager::instance.get();
  ControllerManager* cm = ControllerManager::instance.get();
  if (cm && (!gm || gm->gameplayState == GameplayState::OnGoing)) cm->PlayerTakeDamage(PlayerDamage);
  engine().Destroy(&gameObject(), 0.5f);
}
