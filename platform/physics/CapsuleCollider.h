#pragma once
// A capsule along one local axis (direction 0 = X, 1 = Y, 2 = Z). `height` is the whole length,
// caps included; a height below twice the radius makes it a sphere.

#include "platform/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
 public:
  CapsuleCollider() : Collider(Kind::Capsule) {}
  float radius() const { return radius_; }
  float height() const { return height_; }
  int direction() const { return direction_; }
  void SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
  }
  void SetHeight(float h) {
    height_ = h;
    ShapeChanged();
  }
  // Values outside 0..2 are clamped.
  void SetDirection(int axis) {
    direction_ = axis < 0 ? 0 : (axis > 2 ? 2 : axis);
    ShapeChanged();
  }

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
