/*
 * Keeps one current mesh for the engine and answers position and path queries from it. Build drops
 * the old mesh, collects the geometry, and takes a matching mesh from the cache or bakes and
 * stores one. Each scene load then checks whether a source scene is still there, and clears the
 * mesh if not. The generation number moves with these changes, and agents compare it to notice
 * them.
 */
#include "platform/nav/NavMesh.h"

#include <algorithm>

#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshGeometry.h"

namespace nav {

namespace {
// Active by its own flags and its parents' flags. The engine only settles activation once a
// scene has been built, and the area's builder builds the mesh before that.
bool ActiveChain(const engine::GameObject& go) {
  for (const engine::Transform* t = &go.transform(); t; t = t->parent())
    if (!t->gameObject().activeSelf()) return false;
  return true;
}
}  // namespace

NavMesh::NavMesh(engine::Engine& engine) : engine_(engine) {
  // The callback holds `this`, so the system has to outlive the engine's use of this list.
  engine_.sceneLoaded.push_back([this](const engine::Scene&) { OnSceneLoaded(); });
}

NavMesh& NavMesh::Of(engine::Engine& engine) {
  if (NavMesh* m = engine.GetSystem<NavMesh>()) return *m;
  return engine.AddSystem<NavMesh>(engine);
}

const std::string& NavMesh::areaName() const {
  static const std::string none;
  return mesh_ ? mesh_->areaName() : none;
}

void NavMesh::Clear() {
  // With nothing to drop the generation stays put, so agents are not made to find their place
  // again.
  if (!mesh_ && sourceScenes_.empty()) return;
  mesh_.reset();
  sourceScenes_.clear();
  ++generation_;
}

void NavMesh::Build(const std::string& areaName, const NavMeshBuildSettings& settings) {
  // Comes first so that an exception further down leaves no mesh and no source scenes.
  Clear();
  std::vector<NavMeshGeometry*> parts;
  engine_.FindObjectsOfType(parts, true);
  NavMeshBuildInput input;
  std::vector<int> scenes;
  try {
    for (NavMeshGeometry* g : parts) {
      if (!g->enabled() || !ActiveChain(g->gameObject())) continue;
      g->AppendTo(input);
      scenes.push_back(g->gameObject().sceneHandle());
    }
    mesh_ = cache_.Find(areaName, settings, input);
    if (!mesh_) {
      mesh_ = NavMeshBuilder::Build(input, settings, areaName);
      ++bakes_;
      cache_.Insert(settings, input, *mesh_);
    }
  } catch (const NavMeshBuildError& e) {
    // rfind from position 0 is a starts-with test; the builder's own messages already carry this
    // prefix and are rethrown unchanged.
    std::string what = e.what();
    // A geometry fault names the object; say which area's build it broke.
    if (what.rfind("nav mesh for area", 0) != 0) throw NavMeshBuildError("nav mesh for area '" + areaName + "': " + what);
    throw;
  }
  std::sort(scenes.begin(), scenes.end());
  scenes.erase(std::unique(scenes.begin(), scenes.end()), scenes.end());
  sourceScenes_ = std::move(scenes);
  ++generation_;
  engine_.log().Info("nav mesh for area '" + areaName + "': " + std::to_string(mesh_->polygonCount()) + " polygons");
}

void NavMesh::OnSceneLoaded() {
  if (!mesh_) return;
  // One surviving source scene is enough: a mesh built from scenes 3 and 5 stays while 5 is
  // loaded.
  for (int handle : sourceScenes_)
    for (const engine::Scene& s : engine_.loadedScenes())
      if (s.handle == handle) return;
  Clear();
}

bool NavMesh::SamplePosition(engine::Vector3 point, NavMeshHit& hit, float maxDistance) const {
  hit = {};
  return mesh_ && mesh_->SamplePosition(point, hit, maxDistance);
}

bool NavMesh::CalculatePath(engine::Vector3 from, engine::Vector3 to, NavMeshPath& path) const {
  path.Clear();
  return mesh_ && mesh_->CalculatePath(from, to, path);
}

}  // namespace nav
