#pragma once
// Switches its object off, or removes it, a fixed time after each enable. One-shot sound
// objects, impacts and broken pieces carry it so they clean up after themselves.

#include "platform/engine/Engine.h"

class AutoDisablerOrDestroyer final : public engine::Component {
 public:
  bool IsToDestroy = false;
  float DelayToCheck = 1;  // scaled seconds

  void OnEnable() override;
  void OnDisable() override;
  void CheckAndAct();
};
