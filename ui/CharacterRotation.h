#pragma once
// Lets the player turn a presented character model by dragging across the screen; the turn
// coasts to a stop after the finger lifts. Sits on the showcase's character root, built by the
// menu's showcase builder. The turn is applied per frame, as the drag is read per frame.

#include "platform/engine/Engine.h"

class SpecialCharacterRotation final : public engine::Component {
 public:
  engine::Ref<engine::GameObject> specialCharacter;  // the model that turns
  float rotationSpeed = 2;
  float deceleration = 5;
  float currentVelocity = 0;  // degrees per frame

  void OnEnable() override;
  void Update() override;
};
