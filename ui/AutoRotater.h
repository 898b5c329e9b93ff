#pragma once
// Spins a list of objects by a fixed number of Euler degrees each frame (per frame, not per
// second), scaled by the time scale for the records that ask for it, so those stand still
// while the game is paused.

#include <vector>

#include "platform/engine/Engine.h"

struct AutoRotaterData {
  engine::Ref<engine::GameObject> ObjectToSpin;
  engine::Vector3 ObjectSpinSpeed;
  bool ScaledTime = false;
};

class AutoRotater final : public engine::Component {
 public:
  std::vector<AutoRotaterData> RotateObjcets;
  void Update() override;
};
