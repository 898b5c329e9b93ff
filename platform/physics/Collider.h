#pragma once
// Base of the collider components. A collider registers with the engine's PhysicsWorld while it
// is active and enabled; the nearest Rigidbody on its object or a parent owns it (so the child
// colliders of a body move with it), otherwise it is static and follows its Transform.
// Trigger colliders report OnTriggerEnter instead of pushing anything.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
namespace detail {
struct ColliderRec;
class PhysicsWorldImpl;
}  // namespace detail

class Collider : public Component {
 public:
  enum class Kind { Box, Sphere, Capsule, Mesh };

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool value);
  // Offset of the shape from the object's origin, in the object's local space.
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 c);
  // The body that owns this collider while it is registered, or null for a static collider.
  Rigidbody* attachedRigidbody() const;
  Kind kind() const { return kind_; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  explicit Collider(Kind kind) : kind_(kind) {}
  // A shape setting changed: a registered collider is rebuilt at once, so queries see it.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  friend class detail::PhysicsWorldImpl;
  Kind kind_;
  bool isTrigger_ = false;
  Vector3 center_{};
  detail::ColliderRec* rec_ = nullptr;
};

}  // namespace engine
