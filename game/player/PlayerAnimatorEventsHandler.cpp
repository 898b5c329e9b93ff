#include "game/player/PlayerAnimatorEventsHandler.h"

#include "game/actors/EnemyTargetChecker.h"
#include "game/player/AimControllerManager.h"
#include "game/player/ArrowLazerScript.h"
#include "game/player/ArrowScript.h"
#include "game/player/BowStringScript.h"
#include "game/player/ControllerManager.h"
#include "game/player/ScreenAimSystem.h"
#include "platform/anim/Animator.h"

using engine::Quaternion;
using engine::Vector3;

namespace {
// Restarts a sound that plays when its object is switched on.
void Restart(engine::GameObject* g) {
  if (!g) return;
  g->SetActive(false);
  g->SetActive(true);
}
}  // namespace

void PlayerAnimatorEventsHandler::SetArrowInHand(engine::GameObject* arrowInHand, const engine::Prefab& arrowTemplate) {
  SelectedArrow = arrowTemplate;
  arrowInHand_ = arrowInHand;
  engine::Transform* point = arrowPointInHand.get();
  if (!arrowInHand || !point) return;
  arrowInHand->transform().SetParent(point, false);
  arrowInHand->transform().SetLocalPosition(Vector3::zero());
  arrowInHand->transform().SetLocalRotation(Quaternion::identity());
}

void PlayerAnimatorEventsHandler::SetBowInHand(BowStringScript* bow, anim::Animator* bowRiggedAnimator) {
  SelectedBow = bow;
  RiggedBowAnimator = bowRiggedAnimator;
  engine::Transform* point = bowPointInHand.get();
  if (!bow || !point) return;
  bow->transform().SetParent(point, false);
  bow->transform().SetLocalPosition(Vector3::zero());
  bow->transform().SetLocalRotation(Quaternion::identity());
}

void PlayerAnimatorEventsHandler::SetLazer(ArrowLazerScript* lazer) {
  engine::Transform* point = arrowPointInHand.get();
  if (!lazer || !point) return;
  lazer->transform().SetParent(point, false);
  lazer->transform().SetLocalPosition({0, 0, 0.25f});
  lazer->transform().SetLocalRotation(Quaternion::identity());
}

void PlayerAnimatorEventsHandler::GetArrow() {
  if (engine::Transform* p = arrowPointInHand.get()) p->gameObject().SetActive(true);
}

void PlayerAnimatorEventsHandler::PullingString() {
  if (anim::Animator* bow = RiggedBowAnimator.get()) bow->SetTrigger("Pull Bow");
  if (BowStringScript* s = SelectedBow.get()) s->Pulling_GiveMidArrowBaseValue(arrowPointInHand.get());
  Restart(BowDrawAudio.get());
}

void PlayerAnimatorEventsHandler::PullingString_SetAimMode() {
  if (AimControllerManager* aim = AimControllerManager::instance.get()) aim->InAimMode = true;
  if (ScreenAimSystem* marker = ScreenAimSystem::instance.get()) marker->IsActiveForAim = true;
}

void PlayerAnimatorEventsHandler::ReleaseArrow() {
  // Exactly one arrow per counted shot: a release event that no shot is owed (its arrow
  // already left when the animation was about to be cut) does nothing, not even the string.
  if (ControllerManager* c = ControllerManager::instance.get(); c && !c->TakeOwedArrow()) return;
  ReleaseString();
  if (ScreenAimSystem* marker = ScreenAimSystem::instance.get()) marker->IsActiveForAim = false;
  engine::Transform* point = arrowPointInHand.get();
  if (!point) return;
  point->gameObject().SetActive(false);
  if (!SelectedArrow) return;
  engine::GameObject& arrow = engine().Instantiate(SelectedArrow, point->position(), point->rotation());
  LastArrow = &arrow;
  ArrowScript* script = arrow.GetComponent<ArrowScript>();
  if (EnemyTargetChecker* look = EnemyTargetChecker::instance.get())
    look->CheckInSight(point, script ? script->ArrowFollowPoint.get() : nullptr);
}

void PlayerAnimatorEventsHandler::ReleaseString() {
  if (anim::Animator* bow = RiggedBowAnimator.get()) bow->SetTrigger("Release Bow");
  if (BowStringScript* s = SelectedBow.get()) s->Release_StringGoBack();
  Restart(BowShootAudio.get());
  if (ControllerManager* c = ControllerManager::instance.get()) c->ResetShootCheck(0.85f);
}

bool PlayerAnimatorEventsHandler::OnAnimationEvent(const std::string& handler, const std::string&) {
  if (handler == "GetArrow") GetArrow();
  else if (handler == "PullingString") PullingString();
  else if (handler == "PullingString_SetAimMode") PullingString_SetAimMode();
  else if (handler == "ReleaseArrow") ReleaseArrow();
  else if (handler == "ReleaseString") ReleaseString();
  else if (handler == "ReleaseString_SetAimMode") ReleaseString_SetAimMode();
  else return false;
  return true;
}
