#pragma once
// Plain value types of the physics layer: force modes, query options, body constraints, contact
// points and ray-cast hits. Only our own engine types appear here; the simulation library stays
// behind PhysicsWorld.

#include <cstdint>

#include "platform/engine/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// How a force is applied: Force and Acceleration act over one physics step, Impulse and
// VelocityChange at once; the last two of each pair ignore the body's mass.
enum class ForceMode { Force = 0, Acceleration = 5, Impulse = 1, VelocityChange = 2 };

// Whether a query sees trigger colliders; UseGlobal follows PhysicsWorld::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

// Axes on which a body may not move or turn (bit flags).
enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return RigidbodyConstraints(uint32_t(a) | uint32_t(b));
}
inline bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) { return (uint32_t(set) & uint32_t(flag)) != 0; }

namespace Layers {
inline constexpr int kAllLayers = -1;
inline constexpr int kIgnoreRaycastLayer = 2;
// What a ray sees when no mask is given: everything but the "Ignore Raycast" layer.
inline constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
}  // namespace Layers

struct ContactPoint {
  Vector3 point;
  Vector3 normal;  // points away from the other collider, towards this one
  float separation = 0;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// One hit of a ray or sphere cast. The pointers stay valid for the rest of the frame
// (destruction is deferred to its end).
struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the body that owns the collider, if any
  Transform* transform = nullptr;  // the collider's transform
};

}  // namespace engine
