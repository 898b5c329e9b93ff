#pragma once
// The engine's physics: owns the simulation, steps it at each fixed step of scaled time (so
// nothing moves while the time scale is 0), answers ray casts and overlap queries, and sends
// OnTriggerEnter and OnCollisionEnter to the components of the objects involved.
//
// Each step: kinematic and static poses are read from their Transforms (kinematic bodies are
// swept from their previous pose), the simulation advances, dynamic bodies' poses are written
// back parent first, then the contacts that began in this step are collected and dispatched.
// A body or static collider whose Transforms did not change since the last read is skipped,
// and a kinematic body that kept still rests in the simulation until it moves, so a crowd
// that stands costs little. Joints between two kinematic bodies are held back from the solver
// until one of them turns dynamic.
// Callbacks may disable, destroy or create anything; an event whose collider was disabled or
// destroyed by an earlier callback of the same step is dropped.
//
// Queries see the poses of the last step, or of registration for a collider enabled since.
// Colliders and bodies register themselves; callers only reach the world through Of().

#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/physics/PhysicsTypes.h"

namespace engine {

namespace detail {
class PhysicsWorldImpl;
}

class PhysicsWorld final : public EngineSystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  // The engine's world, added on first use.
  static PhysicsWorld& Of(Engine& engine);
  // The engine's world if it has one (never adds it).
  static PhysicsWorld* Find(const Engine& engine);

  Vector3 gravity() const;
  void SetGravity(Vector3 g);
  // Whether queries with QueryTriggerInteraction::UseGlobal see trigger colliders.
  bool queriesHitTriggers = false;

  // Layers 0..31; pairs of layers marked ignored neither touch nor report contacts.
  void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  bool GetIgnoreLayerCollision(int layer1, int layer2) const;

  // Nearest hit along the ray. A zero or non-finite direction, or a non-positive distance,
  // finds nothing. An infinite distance is taken as 100 km.
  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
               int layerMask = Layers::kDefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
               int layerMask = Layers::kDefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every hit along the ray, nearest first (one per collider).
  std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                                     int layerMask = Layers::kDefaultRaycastLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // The same into a caller's vector (cleared first), so a per-frame cast need not allocate.
  int RaycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& out, float maxDistance,
                 int layerMask, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Colliders that overlap the sphere. A negative or non-finite radius finds nothing.
  std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = Layers::kAllLayers,
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  int OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& out, int layerMask,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // A sphere swept along the ray; the first collider it meets. Colliders that the sphere already
  // overlaps where it starts are not reported.
  bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                  float maxDistance = Mathf::Infinity, int layerMask = Layers::kDefaultRaycastLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  void OnFixedStep(float dt) override;

  detail::PhysicsWorldImpl& impl() { return *impl_; }

 private:
  std::unique_ptr<detail::PhysicsWorldImpl> impl_;
};

}  // namespace engine
