/*
 * Moves a character along a path on the current mesh. Update first calls Sync, which picks up a
 * changed mesh or a Transform moved from outside, and then Step advances location_ towards the
 * path's corners and writes the Transform. SetDestination and Warp also go through Sync first, so
 * that they work on the current mesh. location_ is the agent's real position; the Transform
 * follows it, raised by baseOffset.
 */
#include "platform/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/nav/NavMesh.h"

namespace nav {

using engine::Quaternion;
using engine::Vector3;

namespace {
constexpr float kArrived = 1e-3f;      // metres short of the end that count as there
constexpr float kMovedOutside = 1e-4f;  // a Transform further than this from where we put it was moved
}  // namespace

NavMesh* NavMeshAgent::System() { return &NavMesh::Of(engine()); }

void NavMeshAgent::OnEnable() {
  location_ = {};
  wrote_ = false;
}

void NavMeshAgent::OnDisable() {
  ResetPath();
  location_ = {};
  velocity_ = {};
  currentSpeed_ = 0;
  wrote_ = false;
}

void NavMeshAgent::ResetPath() {
  path_.Clear();
  nextCorner_ = 0;
  hasPath_ = false;
}

float NavMeshAgent::remainingDistance() const {
  return hasPath_ ? path_.LengthFrom(nextCorner_, location_.position) : 0.0f;
}

bool NavMeshAgent::PlaceAt(Vector3 position) {
  // Cleared first, so a failed search leaves the agent off the mesh rather than at its old place.
  location_ = {};
  if (!mesh_) return false;
  const NavMeshBuildSettings& s = mesh_->settings();
  // A character may stand a radius closer to a wall than the mesh's edge, and a step above it.
  float side = std::fmax(1.0f, 2.0f * s.agentRadius);
  if (!mesh_->Locate(position - Vector3::up() * baseOffset, {side, s.agentHeight, side}, location_)) return false;
  WriteTransform();
  return true;
}

void NavMeshAgent::WriteTransform() {
  if (!updatePosition) {
    // Forgetting the last write makes Sync write the Transform once updatePosition is on again,
    // instead of taking the gap for an outside move.
    wrote_ = false;
    return;
  }
  transform().SetPosition(location_.position + Vector3::up() * baseOffset);
  written_ = transform().position();  // read back: a parent's transform may round it
  wrote_ = true;
}

bool NavMeshAgent::Plan() {
  NavMeshLocation goal;
  if (!location_.valid() || !mesh_->LocateNearest(destination_, goal) ||
      !mesh_->CalculatePath(location_, goal, path_)) {
    ResetPath();
    return false;
  }
  destination_ = goal.position;
  // Corner 0 is where the path starts, so walking begins towards corner 1.
  nextCorner_ = 1;
  hasPath_ = true;
  return true;
}

bool NavMeshAgent::Sync(bool replan) {
  NavMesh* sys = System();
  if (sys->generation() != meshGeneration_ || sys->mesh() != mesh_) {
    // A new area (or none): what the agent knew belongs to the old mesh.
    mesh_ = sys->mesh();
    meshGeneration_ = sys->generation();
    // The path flag is left set on purpose: once PlaceAt succeeds on the new mesh, an Update call
    // plans again to the same destination.
    location_ = {};
    wrote_ = false;
  }
  if (!mesh_) {
    ResetPath();
    return false;
  }
  bool moved = false;
  if (!location_.valid()) {
    moved = PlaceAt(transform().position());
  } else if (updatePosition && !wrote_) {
    WriteTransform();  // updatePosition was switched back on: the Transform catches up
  } else if (updatePosition && Vector3::Distance(transform().position(), written_) > kMovedOutside) {
    moved = PlaceAt(transform().position());
  }
  if (moved && replan && hasPath_) Plan();
  if (!location_.valid()) ResetPath();
  return location_.valid();
}

bool NavMeshAgent::SetDestination(Vector3 target) {
  if (!Sync(false)) {
    engine().log().Warning("NavMeshAgent on '" + gameObject().name + "': SetDestination while not on a nav mesh");
    return false;
  }
  destination_ = target;
  return Plan();
}

bool NavMeshAgent::Warp(Vector3 position) {
  // The result is ignored because an agent that is off the mesh may still be warped onto it; the
  // call is needed to refresh mesh_.
  Sync(false);
  ResetPath();
  velocity_ = {};
  currentSpeed_ = 0;
  return PlaceAt(position);
}

void NavMeshAgent::Update() {
  if (!Sync(true)) {
    velocity_ = {};
    currentSpeed_ = 0;
    return;
  }
  float dt = time().deltaTime;
  // A paused frame is skipped, since Step divides by dt.
  if (dt > 0) Step(dt);
}

void NavMeshAgent::Step(float dt) {
  if (!hasPath_) {
    velocity_ = {};
    currentSpeed_ = 0;
    return;
  }
  float toStop = remainingDistance() - std::fmax(0.0f, stoppingDistance);
  if (toStop <= kArrived) {
    velocity_ = {};
    currentSpeed_ = 0;
    // When stoppingDistance halts the agent early, the path is kept and remainingDistance still
    // reports the gap.
    if (remainingDistance() <= kArrived) ResetPath();
    return;
  }
  float accel = std::fmax(0.0f, acceleration);
  float top = isStopped ? 0.0f : std::fmax(0.0f, speed);
  currentSpeed_ = currentSpeed_ < top ? std::fmin(top, currentSpeed_ + accel * dt)
                                      : std::fmax(top, currentSpeed_ - accel * dt);
  // Brake in time to come to rest at the stopping point.
  currentSpeed_ = std::fmin(currentSpeed_, std::sqrt(2.0f * accel * toStop));
  float step = std::fmin(currentSpeed_ * dt, toStop);

  Vector3 start = location_.position;
  // One step may round several corners: with 0.5 m to walk and a corner 0.2 m away, the other 0.3
  // m goes towards the next corner. When the corner is not reached, d is above step and so above
  // zero, which keeps the division valid.
  while (step > 1e-6f && nextCorner_ < path_.corners.size()) {
    Vector3 corner = path_.corners[nextCorner_];
    float d = Vector3::Distance(location_.position, corner);
    bool reaches = d <= step;
    Vector3 aim = reaches ? corner : location_.position + (corner - location_.position) * (step / d);
    location_ = mesh_->MoveAlongSurface(location_, aim);
    if (reaches) {
      step -= d;
      ++nextCorner_;
    } else {
      step = 0;
    }
  }
  Vector3 moved = location_.position - start;
  // Taken from the distance really covered, which can be less than planned if the surface stopped
  // the move.
  velocity_ = moved / dt;
  if (remainingDistance() <= kArrived) {
    ResetPath();
    velocity_ = {};
    currentSpeed_ = 0;
  }
  if (updateRotation) {
    Vector3 flat{moved.x, 0, moved.z};
    // Skips steps with no horizontal part, which give no direction to face.
    if (flat.sqrMagnitude() > 1e-12f)
      transform().SetRotation(
          Quaternion::RotateTowards(transform().rotation(), Quaternion::LookRotation(flat),
                                    std::fmax(0.0f, angularSpeed) * dt));
  }
  WriteTransform();
}

}  // namespace nav
