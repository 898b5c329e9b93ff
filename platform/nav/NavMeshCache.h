#pragma once
// Walkable meshes already built during this run, keyed by everything a build reads: the
// area's name, the build settings and the world-space geometry, compared bit for bit. A
// level that loads an area again gets the mesh built the first time instead of a second
// Recast bake; a mission whose geometry or settings differ in any bit builds its own. Owned
// by the NavMesh system (one per engine, so two games in one process never share a mesh or
// its search buffers); holds at most `capacity` meshes, dropping the least recently used.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/nav/NavMeshBuildSettings.h"
#include "platform/nav/NavMeshData.h"

namespace nav {

struct NavMeshBuildInput;

class NavMeshCache {
 public:
  // Enough for every area of the game with room to spare; a run that cycles through more
  // distinct inputs rebuilds the oldest rather than growing without bound.
  static constexpr size_t kDefaultCapacity = 16;

  explicit NavMeshCache(size_t capacity = kDefaultCapacity) : capacity_(capacity == 0 ? 1 : capacity) {}

  // The cached mesh for this input, or null.
  std::shared_ptr<const NavMeshData> Find(const std::string& areaName, const NavMeshBuildSettings& settings,
                                          const NavMeshBuildInput& input);
  void Insert(const std::string& areaName, const NavMeshBuildSettings& settings, const NavMeshBuildInput& input,
              std::shared_ptr<const NavMeshData> mesh);
  void Clear() { entries_.clear(); }

  size_t size() const { return entries_.size(); }
  size_t capacity() const { return capacity_; }

 private:
  struct Entry {
    uint64_t hash = 0;
    std::vector<uint32_t> key;
    std::shared_ptr<const NavMeshData> mesh;
    uint64_t lastUse = 0;
  };
  static void MakeKey(const std::string& areaName, const NavMeshBuildSettings& settings, const NavMeshBuildInput& input,
                      std::vector<uint32_t>& key);
  static uint64_t Hash(const std::vector<uint32_t>& key);

  size_t capacity_;
  uint64_t clock_ = 0;
  std::vector<Entry> entries_;
  std::vector<uint32_t> scratch_;  // the lookup's key, kept so a hit allocates nothing new
};

}  // namespace nav
