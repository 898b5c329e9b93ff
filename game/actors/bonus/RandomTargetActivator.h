#pragma once
// Raises the targets of a target mission one at a time at random, each for a 5 s window,
// while the level is going on. Placed by the area scene next to the targets it drives.

#include <cstdint>
#include <vector>

#include "platform/engine/Engine.h"

class BonusItemScript;

class RandomTargetActivator final : public engine::Component {
 public:
  std::vector<engine::Ref<BonusItemScript>> Targets;
  // Kept for the scene's settings; the loop itself runs on fixed waits.
  float DelayInBetweenTargets = 1.25f;
  float DelayInBetweenSelectRandomTargets = 1.25f;
  int32_t LastActivatedTargetIndex = -1;

  engine::Routine ActivateRandomTarget();
  engine::Routine Target_Process(engine::Ref<BonusItemScript> TargetX);

  void Start() override;
};
