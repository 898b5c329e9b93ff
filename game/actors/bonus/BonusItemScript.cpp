/*
 * Runs a shootable bonus item from its setup to its reaction when hit. Start links the parts back
 * to the item, so their hits reach GetDamage, which marks it dead and branches by type: a target
 * falls and is raised by a delayed ResetTargetDead, a chicken stays down. The chicken's walk
 * alternates between LateUpdate, which moves it and schedules a pause at each end, and
 * ResetMoving, which ends the pause. IsDead is the shared gate for hits, walking and raising.
 */
#include "game/actors/bonus/BonusItemScript.h"

#include "core/YieldWaitSecondsScript.h"
#include "game/actors/AutoDisablerOrDestroyer.h"
#include "game/actors/bonus/BonusItemPartScript.h"
#include "game/flow/GameManager.h"
#include "game/player/CiniCameraController.h"
#include "game/player/LookAtObject.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/engine/Random.h"

using engine::Quaternion;
using engine::Vector3;

void BonusItemScript::Start() {
  SetupParts();
  if (IsReward) StartCoroutine(RewardPictureRoutine());
  if (myTypeIs != BonusItemType::Chicken) return;
  // Every skin is hidden first, so whichever were left on in the scene, only the one chosen below
  // shows.
  if (engine::GameObject* gold = GoldSkinObjectForChicken.get()) gold->SetActive(false);
  for (auto& skin : AllSkinObjectsForChicken)
    if (engine::GameObject* s = skin.get()) s->SetActive(false);
  if (IsReward) {
    if (engine::GameObject* gold = GoldSkinObjectForChicken.get()) gold->SetActive(true);
  } else if (!AllSkinObjectsForChicken.empty()) {
    engine::Random* random = engine().Service<engine::Random>();
    size_t pick = random ? size_t(random->Range(0, int(AllSkinObjectsForChicken.size()))) : 0;
    if (engine::GameObject* s = AllSkinObjectsForChicken[pick].get()) s->SetActive(true);
  }
  IniPos = transform().position();
  // With MoveForwardSteps 5, a chicken starting at z = 0 and facing +z gets its far end at z = 5.
  EndPos = IniPos + transform().forward() * MoveForwardSteps;
  MoveTowardsPos = EndPos;
  RotateTowardsPos = EndPos - transform().position();
  // A zero direction gives no rotation to look along, so with MoveForwardSteps 0 the chicken keeps
  // its facing.
  RotateTowardsRot = RotateTowardsPos.sqrMagnitude() > 0 ? Quaternion::LookRotation(RotateTowardsPos) : transform().rotation();
  Invoke(&BonusItemScript::ResetMoving, MoveDelay());
}

void BonusItemScript::LateUpdate() {
  if (myTypeIs != BonusItemType::Chicken || IsDead || !Moving) return;
  engine::Transform& t = transform();
  // Closer than 0.2 counts as arrived. With the defaults the first leg covers 4.8 of its 5 units
  // at 0.005 a frame, about 960 frames.
  if (Vector3::Distance(t.position(), MoveTowardsPos) > 0.2f) {
    t.SetPosition(Vector3::MoveTowards(t.position(), MoveTowardsPos, MoveSpeed));
    t.SetRotation(Quaternion::RotateTowards(t.rotation(), RotateTowardsRot, RotateTowards));
    return;
  }
  Moving = false;
  Fire("Idle");
  // Exact comparison works here because the goal is a copy of one of the two ends, not a computed
  // position.
  MoveTowardsPos = MoveTowardsPos == IniPos ? EndPos : IniPos;
  RotateTowardsPos = MoveTowardsPos - t.position();
  if (RotateTowardsPos.sqrMagnitude() > 0) RotateTowardsRot = Quaternion::LookRotation(RotateTowardsPos);
  Invoke(&BonusItemScript::ResetMoving, MoveDelay());
}

void BonusItemScript::ResetMoving() {
  // A pause scheduled before the kill can still run out after it; this keeps a dead chicken from
  // walking.
  if (IsDead) return;
  Moving = true;
  Fire("Walk");
}

void BonusItemScript::SetupParts() {
  for (auto& part : Parts)
    if (BonusItemPartScript* p = part.get()) p->myItemScript = this;
}

// Waits for the manager and the camera controller, as either may appear after this item starts.
// The canvas is switched on last, once its picture and the object it faces have been set.
engine::Routine BonusItemScript::RewardPictureRoutine() {
  while (!GameManager::instance) co_await engine::NextFrame;
  while (!CiniCameraController::instance) co_await engine::NextFrame;
  SetBonusRewardData();
  if (LookAtObject* canvas = CanvasForRewards.get()) {
    if (CiniCameraController* cam = CiniCameraController::instance.get())
      if (render::Camera* c = cam->myPlayerCamera.get()) canvas->ToLookAtObject = &c->gameObject();
    canvas->SetEnabled(true);
    canvas->gameObject().SetActive(true);
  }
}

void BonusItemScript::SetBonusRewardData() {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  gm->SetupBonusMissionReward();
  RewardUsing = gm->InUseBonusMissionReward;
  if (ui::Image* image = ImageForRewards.get()) image->sprite = RewardUsing.RewardsImage;
}

void BonusItemScript::GetDamage() {
  // Set before the branch, so a second part struck by the same arrow or the next one already finds
  // the item dead.
  IsDead = true;
  if (myTypeIs == BonusItemType::Chicken) ChickenIsHit();
  else TargetIsHit();
}

void BonusItemScript::TargetIsHit() {
  if (GameManager* gm = GameManager::instance.get()) gm->AddToBonusShotCounter(this);
  CreateHitSound();
  Fire("Down");
  SetPartColliders(false);
  Invoke(&BonusItemScript::ResetTargetDead, 2.0f);
}

void BonusItemScript::ChickenIsHit() {
  Moving = false;
  if (GameManager* gm = GameManager::instance.get()) gm->AddToBonusShotCounter(this);
  CreateHitSound();
  if (LookAtObject* canvas = CanvasForRewards.get()) canvas->gameObject().SetActive(false);
  Fire("Die");
  SetPartColliders(false);
}

void BonusItemScript::ResetTargetDead() {
  // If ActivateTarget has raised the target before the 2 seconds ran out, this late call finds it
  // alive and does not fire "Up" again.
  if (!IsDead) return;
  IsDead = false;
  Fire("Up");
  SetPartColliders(true);
}

void BonusItemScript::ActivateTarget(bool Value) {
  if (Value) {
    // ResetTargetDead ignores a target that counts as up, so it is marked dead first; "Up" then
    // fires whatever state it was in.
    IsDead = true;
    ResetTargetDead();
    for (auto& source : TargetAudioSources)
      if (audio::AudioSource* s = source.get()) s->playOnAwake = enabled();
  } else if (!IsDead) {
    // A lowered target counts as dead, which makes its parts ignore hits and lets
    // RandomTargetActivator pick it. One already down gets no second "Down".
    IsDead = true;
    Fire("Down");
  }
  SetPartColliders(Value);
}

void BonusItemScript::StartingTargetValue() { ActivateTarget(false); }

void BonusItemScript::CreateHitSound() {
  if (!SoundObjectTemplate || HurtSounds.empty()) return;
  engine::Random* random = engine().Service<engine::Random>();
  const audio::AudioClipPtr& clip = HurtSounds[random ? size_t(random->Range(0, int(HurtSounds.size()))) : 0];
  engine::GameObject& copy = engine().Instantiate(SoundObjectTemplate, transform().position(), Quaternion::identity());
  // Configured while switched off, so its removal is scheduled with the clip's length.
  copy.SetActive(false);
  if (auto* source = copy.GetComponent<audio::AudioSource>()) source->SetClip(clip);
  if (auto* off = copy.GetComponent<AutoDisablerOrDestroyer>()) {
    off->IsToDestroy = true;
    // The quarter second is a margin after the sound: a 1.5 s clip gives 1.75 s, no clip gives
    // 0.25 s.
    off->DelayToCheck = (clip ? clip->length() : 0) + 0.25f;
  }
  copy.SetActive(true);
}

void BonusItemScript::SetPartColliders(bool value) {
  for (auto& part : Parts)
    if (BonusItemPartScript* p = part.get())
      if (engine::Collider* c = p->GetComponent<engine::Collider>()) c->SetEnabled(value);
}

void BonusItemScript::Fire(const char* trigger) {
  if (anim::Animator* a = myAnimator.get()) a->SetTrigger(trigger);
}

float BonusItemScript::MoveDelay() {
  engine::Random* random = engine().Service<engine::Random>();
  return random ? random->Range(MinMoveDelay, MaxMoveDelay) : MinMoveDelay;
}
