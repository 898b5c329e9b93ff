/*
 * Scales the turn by frame time, so its rate does not depend on frame rate.
 */
#include "ui/RotateSky.h"

void RotateSky::Update() {
  transform().Rotate(engine::Vector3{0, speed * time().deltaTime, 0});
}
