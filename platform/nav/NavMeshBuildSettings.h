#pragma once
// How a walkable mesh is baked: the size of the agents that walk it and the grain of the
// voxel grid it is made from. The defaults suit a person-sized character on a phone level.

#include <stdexcept>
#include <string>

namespace nav {

struct NavMeshBuildSettings {
  float agentRadius = 0.5f;     // metres kept clear of walls and drop-offs
  float agentHeight = 2.0f;     // headroom needed to pass under something
  float agentClimb = 0.4f;      // highest step walked up without a ramp
  float agentSlope = 45.0f;     // steepest walkable slope, degrees
  float cellSize = 0.2f;        // horizontal voxel size, metres
  float cellHeight = 0.1f;      // vertical voxel size, metres
  float minRegionArea = 2.0f;   // walkable islands smaller than this (m^2) are dropped
};

// Thrown when a mesh cannot be built; the message names the area and what was wrong.
class NavMeshBuildError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace nav
