#pragma once
// A half-line from `origin` along the unit `direction`, as a camera's screen-point ray.

#include "platform/engine/Math.h"

namespace render {

struct Ray {
  engine::Vector3 origin;
  engine::Vector3 direction{0, 0, 1};
  engine::Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace render
