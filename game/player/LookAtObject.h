#pragma once
// A billboard that faces an object each frame and, when asked, scales with the distance to it
// so that it keeps its apparent size (the bonus items' reward pictures).

#include "platform/engine/Engine.h"

class LookAtObject final : public engine::Component {
 public:
  engine::Ref<engine::GameObject> ToLookAtObject;
  bool CanChangeSize = false;
  float offsetMultiplier = 1;
  float MinLimit = 0.1f;
  float MaxLimit = 10;
  float CurrentDistance = 0;
  float MultiplierValue = 1;
  engine::Vector3 IniScale = engine::Vector3::one();

  void CalcualteDistance();

  void Start() override;
  void Update() override;
};
