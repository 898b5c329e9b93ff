#pragma once
// A bonus mission's thing to shoot: a pop-up target or a walking chicken, either of which may
// carry a reward picture. Its hit colliders (BonusItemPartScript) forward arrow hits here; it
// reports each hit to GameManager, which counts it and, for a reward item, offers the reward.
// A target drops for 2 s when hit and rises again; RandomTargetActivator raises and lowers
// targets. A chicken paces between its start and a point MoveForwardSteps ahead until hit.

#include <vector>

#include "core/Enums.h"
#include "game/flow/WinScreenRewardsItemsData.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"

namespace anim {
class Animator;
}
namespace audio {
class AudioSource;
}
namespace ui {
class Image;
}
class LookAtObject;
class BonusItemPartScript;

class BonusItemScript final : public engine::Component {
 public:
  engine::Ref<anim::Animator> myAnimator;  // "Down", "Up" (target); "Walk", "Idle", "Die" (chicken)
  BonusItemType myTypeIs = BonusItemType::Target;
  bool IsReward = false;
  engine::Ref<LookAtObject> CanvasForRewards;  // the floating reward picture
  engine::Ref<ui::Image> ImageForRewards;
  std::vector<engine::Ref<BonusItemPartScript>> Parts;
  bool IsDead = false;  // down (target) or killed (chicken); hits are ignored meanwhile
  engine::Prefab SoundObjectTemplate;
  std::vector<audio::AudioClipPtr> HurtSounds;
  std::vector<engine::Ref<audio::AudioSource>> TargetAudioSources;
  std::vector<engine::Ref<engine::GameObject>> AllSkinObjectsForChicken;
  engine::Ref<engine::GameObject> GoldSkinObjectForChicken;
  float MoveForwardSteps = 5;
  float MoveSpeed = 0.005f;     // per frame, not scaled by frame time
  float RotateTowards = 0.05f;  // degrees per frame
  float MinMoveDelay = 2;
  float MaxMoveDelay = 5;
  engine::Vector3 IniPos = engine::Vector3::zero();
  engine::Vector3 EndPos = engine::Vector3::zero();
  engine::Vector3 MoveTowardsPos = engine::Vector3::zero();
  engine::Vector3 RotateTowardsPos = engine::Vector3::zero();
  engine::Quaternion RotateTowardsRot = engine::Quaternion::identity();
  bool Moving = false;
  WinScreenRewardsItemsData RewardUsing;

  void GetDamage();
  void TargetIsHit();
  void ChickenIsHit();
  void ActivateTarget(bool Value);
  void StartingTargetValue();
  void ResetTargetDead();  // called by name 2 s after a target's hit
  void ResetMoving();      // called by name after a chicken's pause
  void SetupParts();
  void SetBonusRewardData();
  void CreateHitSound();
  engine::Routine RewardPictureRoutine();

  void Start() override;
  void LateUpdate() override;

 private:
  void SetPartColliders(bool enabled);
  void Fire(const char* trigger);
  float MoveDelay();
};
