#pragma once
// Builders of the shootable props that a mission places (explosive barrels, traps on their
// supports, money boxes) and of the Controller scene's flying box system. Each builds a
// complete object: meshes, colliders on the right layers, bodies, the component wired to its
// parts and an outline highlight. The mission builders and the Controller scene call them.

#include <vector>

#include "core/PhysicsLayers.h"
#include "platform/engine/Engine.h"

class ExplosiveScript;
class TrapScript;
class MoneyBoxScript;
class FlyingBoxScript;

namespace props {

struct ExplosiveSettings {
  float radius = 5;           // ExplotionRadius
  float force = 5;            // ExplosionForce
  float upwards = 0.25f;      // ExplosionForceUpwards
  bool canSlowTime = true;    // CanSlowTime
  bool onExplosiveLayer = true;  // off Layer::Explosive only another blast sets it off
  int blastLayerMask = kAllLayers;  // what the blast query sees
};
// A barrel standing at `position` (its base) under `parent`.
ExplosiveScript& BuildExplosive(engine::Engine& e, engine::Transform* parent, engine::Vector3 position,
                                const ExplosiveSettings& settings = {});

// A support of a trap: a box in the trap's space (origin at the ground under the block).
struct TrapSupport {
  engine::Vector3 center;
  engine::Vector3 size{0.3f, 4, 0.3f};
};
// A heavy block held `height` above `position` (the ground under it) by its supports (two
// posts either side when none are given); the supports are the trap's box colliders that an
// arrow hits.
TrapScript& BuildTrap(engine::Engine& e, engine::Transform* parent, engine::Vector3 position, float height = 4,
                      const std::vector<TrapSupport>& supports = {});

// A chest standing at `position`, facing `facing` degrees about the vertical; an opened chest
// is removed `destroyDelay` seconds later when `shouldDestroy`.
MoneyBoxScript& BuildMoneyBox(engine::Engine& e, engine::Transform* parent, engine::Vector3 position,
                              float facing = 0, bool shouldDestroy = false, float destroyDelay = 5);

// The flying box system, switched off until a route point launches it.
FlyingBoxScript& BuildFlyingBox(engine::Engine& e, engine::Transform* parent);

}  // namespace props
