#pragma once
// A character that walks the area's walkable mesh. It owns its object's position (and,
// while updateRotation holds, its rotation) while it walks: each frame, in scaled time, it
// accelerates towards `speed` along the path to its destination, brakes so as to stop
// within `stoppingDistance` of the end, and keeps to the mesh surface. Paths are computed
// at once, so pathPending is always false. Game code (the player's route, walkers) calls
// SetDestination and reads remainingDistance to see it arrive.
//
// Moving the object's Transform from outside puts the agent at the nearest mesh point to
// the new position on the next frame (like Warp), and it walks on from there.

#include <cstdint>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavMeshPath.h"

namespace nav {

class NavMesh;

class NavMeshAgent final : public engine::Component {
 public:
  float speed = 3.5f;             // top speed, metres per scaled second
  float acceleration = 8.0f;      // metres per second squared, speeding up and braking
  float angularSpeed = 120.0f;    // degrees per scaled second
  float stoppingDistance = 0.0f;  // stop this far (along the path) short of the end
  float baseOffset = 0.0f;        // height of the object's origin above the surface
  bool updateRotation = true;     // turn the object to face where it walks
  bool updatePosition = true;     // write the walked position to the Transform
  bool isStopped = false;         // brake and hold still, keeping the path
  static constexpr bool pathPending = false;

  // Plans a path from where the agent stands to the mesh point nearest `target`. False when
  // the agent is not on a mesh or no path exists; the previous path is dropped then.
  bool SetDestination(engine::Vector3 target);
  // Puts the agent at the mesh point nearest `position`, dropping its path.
  bool Warp(engine::Vector3 position);
  void ResetPath();

  bool hasPath() const { return hasPath_; }
  bool isOnNavMesh() const { return location_.valid(); }
  engine::Vector3 destination() const { return destination_; }
  // Along the path from where the agent stands to its end; 0 without a path.
  float remainingDistance() const;
  engine::Vector3 velocity() const { return velocity_; }
  // The agent's simulated position on the surface (ahead of the Transform when
  // updatePosition is off).
  engine::Vector3 nextPosition() const { return location_.position; }
  const NavMeshPath& path() const { return path_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  NavMesh* System();
  // Keeps the agent on the current mesh and in step with its Transform; false when off-mesh.
  bool Sync(bool replan);
  bool PlaceAt(engine::Vector3 position);
  bool Plan();
  void Step(float dt);
  void WriteTransform();

  std::shared_ptr<const NavMeshData> mesh_;
  uint64_t meshGeneration_ = 0;
  NavMeshLocation location_;
  NavMeshPath path_;
  size_t nextCorner_ = 0;
  bool hasPath_ = false;
  engine::Vector3 destination_;
  engine::Vector3 velocity_;
  float currentSpeed_ = 0;
  engine::Vector3 written_;  // where the agent last put its Transform
  bool wrote_ = false;
};

}  // namespace nav
