#include "ui/CharacterRotation.h"

#include <algorithm>
#include <cmath>

#include "platform/input/InputSystem.h"

// Each time the showcase comes up the model faces the camera slightly turned.
void SpecialCharacterRotation::OnEnable() {
  if (engine::GameObject* model = specialCharacter.get()) model->transform().SetLocalEulerAngles({0, -15, 0});
}

void SpecialCharacterRotation::Update() {
  engine::GameObject* model = specialCharacter.get();
  if (!model) return;
  const input::InputSystem* rig = engine().GetSystem<input::InputSystem>();
  float velocity = currentVelocity;
  if (rig && rig->pointerDown()) {
    velocity = rotationSpeed * -rig->GetAxisRaw("Mouse X");
  } else {
    // Toward rest, never past it.
    float step = deceleration * time().deltaTime;
    velocity = velocity > 0 ? std::max(0.0f, velocity - step) : std::min(0.0f, velocity + step);
  }
  currentVelocity = velocity;
  if (std::fabs(velocity) > 0.001f) model->transform().Rotate({0, velocity, 0}, true);
}
