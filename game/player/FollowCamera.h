#pragma once
// A plain follow camera: after the updates it glides towards the followed node plus an offset
// by a fixed factor per frame, then looks at the node.

#include "platform/engine/Engine.h"

class FollowCamera final : public engine::Component {
 public:
  engine::Ref<engine::Transform> player;
  engine::Vector3 offset{0, 3, -6};
  float smoothspeed = 0.125f;

  void LateUpdate() override;
};
