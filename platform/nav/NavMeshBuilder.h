#pragma once
// Bakes a walkable mesh from world-space geometry with Recast and hands it to Detour.
// Triangles are surfaces; boxes are solid (a wall or a crate fills its whole volume, so no
// walkable pocket is left inside it). Walkable parts are the upward faces no steeper than the
// agent's slope; non-walkable parts still block, and the mesh keeps the agent's radius
// away from them.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/nav/NavMeshBuildSettings.h"
#include "platform/nav/NavMeshData.h"

namespace nav {

struct NavMeshBox {
  engine::Matrix4x4 localToWorld;  // may rotate, scale and shear
  engine::Vector3 center;          // local
  engine::Vector3 size;            // local, full edge lengths
  bool walkable = true;
};

struct NavMeshBuildInput {
  std::vector<engine::Vector3> vertices;  // world space
  std::vector<int> triangles;             // three vertex indices each
  std::vector<unsigned char> walkable;    // one flag per triangle
  std::vector<NavMeshBox> boxes;

  void AddTriangle(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, bool isWalkable);
  void AddBox(const engine::Matrix4x4& localToWorld, engine::Vector3 center, engine::Vector3 size, bool isWalkable);
  bool empty() const { return triangles.empty() && boxes.empty(); }
};

class NavMeshBuilder {
 public:
  // Throws NavMeshBuildError naming `areaName` on bad settings, empty or unwalkable
  // geometry, or a Recast or Detour failure.
  static std::shared_ptr<NavMeshData> Build(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings,
                                            const std::string& areaName);
};

}  // namespace nav
