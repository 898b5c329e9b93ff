#pragma once
// A built walkable mesh of one area and the queries on it: nearest point, paths, and the
// surface moves that agents make. Built by NavMeshBuilder; held by the NavMesh system and
// shared with the agents walking it, so a rebuild never pulls the mesh from under a query.
// Main thread only: the queries share one search buffer.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/nav/NavMeshBuildSettings.h"
#include "platform/nav/NavMeshPath.h"

namespace nav {

// A point on the mesh together with the polygon it lies on.
struct NavMeshLocation {
  uint64_t polygon = 0;  // 0: not on the mesh
  engine::Vector3 position;
  bool valid() const { return polygon != 0; }
};

class NavMeshData {
 public:
  ~NavMeshData();
  NavMeshData(const NavMeshData&) = delete;
  NavMeshData& operator=(const NavMeshData&) = delete;

  const std::string& areaName() const { return areaName_; }
  const NavMeshBuildSettings& settings() const { return settings_; }
  engine::Vector3 boundsMin() const { return boundsMin_; }
  engine::Vector3 boundsMax() const { return boundsMax_; }
  int polygonCount() const;

  // The packed mesh as Detour stores it, and a mesh made again from such bytes: the same
  // polygons and polygon references, with search buffers of its own. The cache of built
  // meshes keeps only the bytes, a fraction of a live mesh's size.
  void CopyTile(std::vector<unsigned char>& out) const;
  static std::shared_ptr<NavMeshData> FromTile(std::string areaName, const NavMeshBuildSettings& settings,
                                               const std::vector<unsigned char>& tile, engine::Vector3 bmin,
                                               engine::Vector3 bmax);

  // Nearest point on the mesh within `maxDistance` of `point`.
  bool SamplePosition(engine::Vector3 point, NavMeshHit& hit, float maxDistance) const;
  // Path between two points near the mesh (within an agent's reach of it). False, with an
  // invalid path, when either end is off the mesh; a partial path when `to` is unreachable
  // ends at the reachable point closest to it.
  bool CalculatePath(engine::Vector3 from, engine::Vector3 to, NavMeshPath& path) const;
  bool CalculatePath(const NavMeshLocation& from, const NavMeshLocation& to, NavMeshPath& path) const;

  // The mesh point nearest to `point` inside the box of `halfExtents` around it.
  bool Locate(engine::Vector3 point, engine::Vector3 halfExtents, NavMeshLocation& out) const;
  // The mesh point nearest to `point`, however far.
  bool LocateNearest(engine::Vector3 point, NavMeshLocation& out) const;
  // Slides from `from` towards `target` over the surface, stopping at the mesh's edge; the
  // result's height is the surface height there.
  NavMeshLocation MoveAlongSurface(const NavMeshLocation& from, engine::Vector3 target) const;

 private:
  friend class NavMeshBuilder;
  struct Impl;
  // Takes ownership of a Detour tile blob (allocated with the Detour allocator).
  NavMeshData(std::string areaName, const NavMeshBuildSettings& settings, unsigned char* tile, int tileSize,
              engine::Vector3 bmin, engine::Vector3 bmax);
  float SurfaceHeight(uint64_t polygon, engine::Vector3 p) const;

  std::unique_ptr<Impl> impl_;
  std::string areaName_;
  NavMeshBuildSettings settings_;
  engine::Vector3 boundsMin_, boundsMax_;
};

}  // namespace nav
