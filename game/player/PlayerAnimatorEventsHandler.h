#pragma once
// On each selectable character: its bones and hand points, the bow, arrow and aim line that
// PlayerItemSelector hands it, and the handlers of its draw and release animation events
// (arrow in hand, string pulled, aim on, arrow released).

#include <string>

#include "platform/engine/Engine.h"

class BowStringScript;
class ArrowLazerScript;
class InventoryItemInfoSO;  // the character's catalogue entry (shop)
namespace anim {
class Animator;
}

class PlayerAnimatorEventsHandler final : public engine::Component {
 public:
  const InventoryItemInfoSO* characterInfo = nullptr;
  engine::Ref<anim::Animator> animator;
  engine::Ref<engine::Transform> spine;
  engine::Ref<engine::Transform> arrowPointInHand;
  engine::Ref<engine::Transform> bowPointInHand;
  engine::Prefab SelectedArrow;  // the template spawned on release
  engine::Ref<BowStringScript> SelectedBow;
  engine::Ref<anim::Animator> RiggedBowAnimator;  // triggers "Pull Bow", "Release Bow"
  engine::Ref<engine::GameObject> BowDrawAudio;
  engine::Ref<engine::GameObject> BowShootAudio;

  anim::Animator* CharacterAnimator() const { return animator.get(); }
  engine::Transform* AimTargetBone() const { return spine.get(); }
  const InventoryItemInfoSO* CharacterInfo() const { return characterInfo; }

  void SetArrowInHand(engine::GameObject* arrowInHand, const engine::Prefab& arrowTemplate);
  void SetBowInHand(BowStringScript* bow, anim::Animator* bowRiggedAnimator);
  void SetLazer(ArrowLazerScript* lazer);

  // Animation events.
  void GetArrow();
  void PullingString();
  void PullingString_SetAimMode();
  void ReleaseArrow();
  void ReleaseString();
  void ReleaseString_SetAimMode() {}

  // The arrow most recently released, for the look-ahead and tests; null once it is gone.
  engine::Ref<engine::GameObject> LastArrow;

  bool OnAnimationEvent(const std::string& handler, const std::string& argument) override;

 private:
  engine::Ref<engine::GameObject> arrowInHand_;
};
