#pragma once
// Results of the mesh queries: a path as its corners, and a point found on the mesh.

#include <vector>

#include "platform/engine/Math.h"

namespace nav {

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

struct NavMeshPath {
  // Turning points from the start to the end, both included; empty when invalid.
  std::vector<engine::Vector3> corners;
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

  void Clear() {
    corners.clear();
    status = NavMeshPathStatus::PathInvalid;
  }
  // Length along the corners.
  float Length() const { return LengthFrom(0, corners.empty() ? engine::Vector3{} : corners[0]); }
  // Length still to walk for someone at `position` heading for corners[next].
  float LengthFrom(size_t next, engine::Vector3 position) const {
    float d = 0;
    engine::Vector3 at = position;
    for (size_t i = next; i < corners.size(); ++i) {
      d += engine::Vector3::Distance(at, corners[i]);
      at = corners[i];
    }
    return d;
  }
};

struct NavMeshHit {
  engine::Vector3 position;
  float distance = 0;  // from the query point
  bool hit = false;
};

}  // namespace nav
