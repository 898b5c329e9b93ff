#pragma once
// The walkable mesh of the loaded area, as an engine system. The area's scene builder calls
// Build when the area loads; agents and game code query it. A build that fails leaves no mesh
// active (never the previous area's, never a half-built one) and throws NavMeshBuildError
// naming the area. The mesh is dropped once every scene it was built from has unloaded; the
// system keeps it in its NavMeshCache, so the area's next load (or another area on the same
// ground) reuses it instead of baking the same geometry again.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/nav/NavMeshBuildSettings.h"
#include "platform/nav/NavMeshCache.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavMeshPath.h"

namespace nav {

class NavMesh final : public engine::EngineSystem {
 public:
  explicit NavMesh(engine::Engine& engine);
  // The engine's NavMesh, added on first use.
  static NavMesh& Of(engine::Engine& engine);

  // Builds from every active, enabled NavMeshGeometry of the loaded scenes (including the
  // scene being built, so a scene builder may call it once its objects exist).
  void Build(const std::string& areaName, const NavMeshBuildSettings& settings = {});
  void Clear();

  bool hasMesh() const { return bool(mesh_); }
  const std::string& areaName() const;
  std::shared_ptr<const NavMeshData> mesh() const { return mesh_; }
  // Changes on every build and clear, so an agent can tell its mesh is gone.
  uint64_t generation() const { return generation_; }
  // Meshes baked by Recast so far (a build answered from the cache does not count), and the
  // cache of built meshes.
  int bakeCount() const { return bakes_; }
  NavMeshCache& cache() { return cache_; }

  bool SamplePosition(engine::Vector3 point, NavMeshHit& hit, float maxDistance) const;
  bool CalculatePath(engine::Vector3 from, engine::Vector3 to, NavMeshPath& path) const;

 private:
  void OnSceneLoaded();

  engine::Engine& engine_;
  std::shared_ptr<const NavMeshData> mesh_;
  std::vector<int> sourceScenes_;
  uint64_t generation_ = 0;
  NavMeshCache cache_;
  int bakes_ = 0;
};

}  // namespace nav
