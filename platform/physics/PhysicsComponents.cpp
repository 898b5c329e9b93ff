// The component side of the physics layer: colliders, bodies and joints registering with the
// engine's PhysicsWorld, and the body operations that reach into the simulation.

#include <cmath>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {
namespace {

detail::PhysicsWorldImpl* WorldOf(const Component& c) {
  PhysicsWorld* w = PhysicsWorld::Find(c.engine());
  return w ? &w->impl() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- Collider

void Collider::OnEnable() { PhysicsWorld::Of(engine()).impl().AddCollider(*this); }

void Collider::OnDisable() {
  if (auto* w = WorldOf(*this)) w->RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool value) {
  if (isTrigger_ == value) return;
  isTrigger_ = value;
  ShapeChanged();
}

void Collider::SetCenter(Vector3 c) {
  if (!detail::Finite(c)) return;
  center_ = c;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  if (!rec_) return;
  if (auto* w = WorldOf(*this)) w->RebuildCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return rec_ && rec_->body ? rec_->body->rb : nullptr; }

std::string MeshCollider::Validate(const std::vector<Vector3>& vertices, const std::vector<int>& indices) {
  if (indices.size() % 3 != 0)
    return "index count " + std::to_string(indices.size()) + " is not a multiple of 3";
  for (size_t i = 0; i < vertices.size(); ++i)
    if (!detail::Finite(vertices[i])) return "vertices[" + std::to_string(i) + "] is not finite";
  for (size_t i = 0; i < indices.size(); ++i)
    if (indices[i] < 0 || size_t(indices[i]) >= vertices.size())
      return "indices[" + std::to_string(i) + "] = " + std::to_string(indices[i]) + " is out of range (" +
             std::to_string(vertices.size()) + " vertices)";
  return {};
}

bool MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
  std::string why = Validate(vertices, indices);
  if (!why.empty()) {
    engine().log().Error("MeshCollider on '" + gameObject().name + "': mesh refused: " + why);
    return false;
  }
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  ShapeChanged();
  return true;
}

// ---------------------------------------------------------------- Rigidbody

void Rigidbody::OnEnable() { PhysicsWorld::Of(engine()).impl().AddBody(*this); }

void Rigidbody::OnDisable() {
  if (auto* w = WorldOf(*this)) w->RemoveBody(*this);
}

void Rigidbody::SetMass(float kg) {
  mass_ = std::isfinite(kg) ? std::max(kg, 1e-7f) : 1.0f;
  if (rec_) WorldOf(*this)->ApplyBodySettings(*rec_);
}

void Rigidbody::SetIsKinematic(bool value) {
  isKinematic_ = value;
  if (rec_) WorldOf(*this)->SetKinematic(*rec_, value);
}

void Rigidbody::SetUseGravity(bool value) {
  useGravity_ = value;
  if (rec_) WorldOf(*this)->ApplyBodySettings(*rec_);
}

void Rigidbody::SetDrag(float value) {
  drag_ = std::isfinite(value) ? std::max(0.0f, value) : 0.0f;
  if (rec_) WorldOf(*this)->ApplyBodySettings(*rec_);
}

void Rigidbody::SetAngularDrag(float value) {
  angularDrag_ = std::isfinite(value) ? std::max(0.0f, value) : 0.0f;
  if (rec_) WorldOf(*this)->ApplyBodySettings(*rec_);
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
  constraints_ = c;
  if (rec_) WorldOf(*this)->ApplyBodySettings(*rec_);
}

Vector3 Rigidbody::velocity() const { return rec_ ? detail::FromBt(rec_->body->getLinearVelocity()) : Vector3(); }

void Rigidbody::SetVelocity(Vector3 v) {
  if (!rec_ || rec_->kinematic || !detail::Finite(v)) return;
  rec_->body->setLinearVelocity(detail::ToBt(v));
  rec_->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
  return rec_ ? detail::FromBt(rec_->body->getAngularVelocity()) : Vector3();
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
  if (!rec_ || rec_->kinematic || !detail::Finite(w)) return;
  rec_->body->setAngularVelocity(detail::ToBt(w));
  rec_->body->activate(true);
}

Vector3 Rigidbody::worldCenterOfMass() const {
  return rec_ ? detail::FromBt(rec_->body->getCenterOfMassPosition()) : transform().position();
}

// A kinematic body left at rest by the world is not asleep to its callers: it follows its
// Transform the moment it moves.
bool Rigidbody::IsSleeping() const {
  return rec_ && !rec_->kinematic && rec_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
  if (!rec_) return;
  if (rec_->kinematic) {
    rec_->stillSteps = 0;
    rec_->resting = false;
    rec_->body->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    rec_->body->activate(true);
  }
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (!rec_ || rec_->kinematic || !detail::Finite(force)) return;
  btRigidBody& b = *rec_->body;
  btVector3 f = detail::ToBt(force);
  switch (mode) {
    case ForceMode::Force: b.applyCentralForce(f); break;
    case ForceMode::Acceleration: b.applyCentralForce(f * mass_); break;
    case ForceMode::Impulse: b.applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: b.applyCentralImpulse(f * mass_); break;
  }
  b.activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  if (!rec_ || rec_->kinematic || !detail::Finite(torque)) return;
  btRigidBody& b = *rec_->body;
  btVector3 t = detail::ToBt(torque);
  switch (mode) {
    case ForceMode::Force: b.applyTorque(t); break;
    case ForceMode::Impulse: b.applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor()); break;
    case ForceMode::Acceleration:
      b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor() * time().fixedDeltaTime);
      break;
  }
  b.activate(true);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
  if (!rec_ || rec_->kinematic || !detail::Finite(force) || !detail::Finite(position)) return;
  btRigidBody& b = *rec_->body;
  btVector3 f = detail::ToBt(force);
  btVector3 rel = detail::ToBt(position) - b.getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: b.applyForce(f, rel); break;
    case ForceMode::Acceleration: b.applyForce(f * mass_, rel); break;
    case ForceMode::Impulse: b.applyImpulse(f, rel); break;
    case ForceMode::VelocityChange: b.applyImpulse(f * mass_, rel); break;
  }
  b.activate(true);
}

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
  if (!rec_ || rec_->kinematic || !std::isfinite(explosionForce) || !std::isfinite(radius) || radius < 0 ||
      !std::isfinite(upwardsModifier) || !detail::Finite(position))
    return;
  Vector3 com = worldCenterOfMass();
  float distance = Vector3::Distance(com, position);
  if (radius > 0 && distance >= radius) return;
  float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
  // The push comes from a centre lowered by the upward modifier, so it lifts what it throws.
  Vector3 dir = (com - (position - Vector3(0, upwardsModifier, 0))).normalized();
  if (dir.sqrMagnitude() == 0) dir = Vector3::up();
  AddForce(dir * (explosionForce * falloff), mode);
}

// ---------------------------------------------------------------- CharacterJoint

void CharacterJoint::OnEnable() { PhysicsWorld::Of(engine()).impl().AddJoint(*this); }

void CharacterJoint::OnDisable() {
  if (auto* w = WorldOf(*this)) w->RemoveJoint(*this);
}

}  // namespace engine
