#pragma once
// Turns its object (the sky) about its up axis at `speed` degrees a second of game time.

#include "platform/engine/Engine.h"

class RotateSky final : public engine::Component {
 public:
  float speed = 0;
  void Update() override;
};
