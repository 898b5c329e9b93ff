#pragma once
// A simulated body. The colliders on its object and on children without a Rigidbody of their own
// form its shape. A dynamic body is moved by the physics step, which writes its pose back to the
// Transform; a kinematic body follows its Transform (it is swept from the previous step's pose,
// so a fast one never skips a thin collider) and pushes dynamic bodies out of its way.
// Forces on a kinematic or unregistered body are ignored.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/physics/PhysicsTypes.h"

namespace engine {

namespace detail {
struct BodyRec;
class PhysicsWorldImpl;
}  // namespace detail

class Rigidbody final : public Component {
 public:
  float mass() const { return mass_; }
  void SetMass(float kg);  // at least 1e-7
  bool isKinematic() const { return isKinematic_; }
  // Dynamic from kinematic starts at rest from the Transform's current pose.
  void SetIsKinematic(bool value);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool value);
  // Linear and angular damping per second (0 = none).
  float drag() const { return drag_; }
  void SetDrag(float value);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float value);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints c);

  Vector3 velocity() const;
  void SetVelocity(Vector3 v);
  Vector3 angularVelocity() const;  // radians per second
  void SetAngularVelocity(Vector3 w);
  Vector3 worldCenterOfMass() const;
  bool IsSleeping() const;
  void WakeUp();

  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
  // Pushes away from `position`, falling off linearly to nothing at `radius` (measured to the
  // centre of mass; a radius of 0 pushes with full force at any distance, a negative one not at
  // all). The direction is taken from a centre lowered by `upwardsModifier`, which lifts bodies.
  void AddExplosionForce(float explosionForce, Vector3 position, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class detail::PhysicsWorldImpl;
  float mass_ = 1.0f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  detail::BodyRec* rec_ = nullptr;
};

}  // namespace engine
