#pragma once
// An axis-aligned box in the object's local space, scaled with the object.

#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  BoxCollider() : Collider(Kind::Box) {}
  Vector3 size() const { return size_; }
  void SetSize(Vector3 s) {
    size_ = s;
    ShapeChanged();
  }

 private:
  Vector3 size_{1, 1, 1};
};

}  // namespace engine
