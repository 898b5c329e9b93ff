#pragma once
// One mission inside an area scene: where the archer starts, the route he walks, the flying
// box's path and the optional hostage at the end of the route.

#include <vector>

#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"

class LevelDataSet final : public engine::Component {
 public:
  engine::Ref<engine::Transform> PlayerStartPosition;
  std::vector<engine::Ref<engine::Transform>> MovePoints;
  engine::Ref<engine::Transform> FlyingBoxPoint;
  engine::Ref<engine::Transform> FlyingDropPoint;
  engine::Ref<anim::Animator> hostageAnimator;  // optional

  anim::Animator* GetHostageAnimator() const { return hostageAnimator.get(); }
};
