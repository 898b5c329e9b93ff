#pragma once
// One enemy: idle until an arrow lands near it, then it faces the archer and shoots bullets at
// him at intervals while the level is going on. Any hit kills it, except that a two-hit enemy
// survives its first body hit. A killed enemy falls as a ragdoll, announces an arrow kill,
// reports the kill to GameManager and, 0.7 s later, to ControllerManager, and is removed 6 s
// after that. Its hit boxes (EnemyHitBox) forward the damage here.

#include <vector>

#include "core/Enums.h"
#include "game/actors/EnemyGunData.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"

namespace anim {
class Animator;
}
namespace engine {
class Rigidbody;
}
class EnemyHitBox;

class EnemyAi final : public engine::Component {
 public:
  engine::Ref<anim::Animator> myAnimator;  // bool "Alert", trigger "Hit"
  float EnemyToPlayerDamage = 6;
  EnemyGunData EnemyGunSettings;
  std::vector<engine::Ref<engine::Rigidbody>> myBodyParts;
  std::vector<engine::Ref<EnemyHitBox>> myBodyPartsHitBoxs;
  engine::Prefab shotAnnouncer;
  engine::Prefab SoundObjectTemplate;
  std::vector<audio::AudioClipPtr> HurtSounds;
  engine::Ref<engine::Component> HighlighterEffectScript;
  bool IsShooting = false;
  bool IsDead = false;
  bool CanSlowTime = true;
  bool Is2HitEnemy = false;

  void SetupBodyParts();
  void ShootTowardsPlayer();
  void BulletSystem();
  void ShootAfterHitDelayed();
  void GetDamage(EnemyHitBox* hitBoxX, HitType hitType);
  void CreateHitSound();
  void OnEnemyDestroy(bool IsHeadShot, HitType hitType);
  engine::Routine OnEnemyDestroyProcess(bool IsHeadShot, HitType hitType);
  void SetEnemyAlert(bool Value);

  void Start() override;
  void Update() override;
};
