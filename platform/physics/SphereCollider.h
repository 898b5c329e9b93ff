#pragma once
// A sphere in the object's local space; its radius scales with the largest axis of the object.

#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
 public:
  SphereCollider() : Collider(Kind::Sphere) {}
  float radius() const { return radius_; }
  void SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
  }

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
