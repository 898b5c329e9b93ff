#pragma once
// A gentle idle float: the rectangle bobs up and down and rocks about its centre on two sine
// waves, each floater with its own random phase so that several are out of step. Follows game
// time.

#include "platform/engine/Engine.h"

namespace ui {
class RectTransform;
}

class IdleFloat final : public engine::Component {
 public:
  engine::Ref<ui::RectTransform> rect;
  float height = 10;
  float heightPeriod = 1;
  float turn = 10;  // degrees
  float turnPeriod = 1;
  engine::Vector2 initialPosition;
  float offset = 0;

  void Awake() override;
  void Update() override;
};
