#pragma once
// Walkable meshes already built during this run, keyed by everything the bake reads: the
// build settings and the world-space geometry, compared bit for bit. A level that loads an
// area again gets the mesh built the first time instead of a second Recast bake, and so does
// an area whose ground is the same as one already built (the name only labels the mesh, so
// the mesh handed out carries the name of the area that asked); a mission whose geometry or
// settings differ in any bit builds its own. A bake needs several megabytes while it runs,
// so each one saved is also a peak of memory saved. Owned
// by the NavMesh system (one per engine). It keeps each mesh as Detour's packed bytes and
// hands out a fresh mesh made from them, so a cached area costs its tile (tens of kilobytes)
// rather than a live mesh with its search buffers; it holds at most `capacity` meshes,
// dropping the least recently used.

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

  // A mesh made from the cached one for this input, or null.
  std::shared_ptr<NavMeshData> Find(const std::string& areaName, const NavMeshBuildSettings& settings,
                                    const NavMeshBuildInput& input);
  void Insert(const NavMeshBuildSettings& settings, const NavMeshBuildInput& input, const NavMeshData& mesh);
  void Clear() { entries_.clear(); }

  size_t size() const { return entries_.size(); }
  size_t capacity() const { return capacity_; }
  // Bytes held: the keys and the packed meshes.
  size_t bytes() const;

 private:
  struct Entry {
    uint64_t hash = 0;
    std::vector<uint32_t> key;
    std::vector<unsigned char> tile;
    engine::Vector3 boundsMin, boundsMax;
    uint64_t lastUse = 0;
  };
  static void MakeKey(const NavMeshBuildSettings& settings, const NavMeshBuildInput& input, std::vector<uint32_t>& key);
  static uint64_t Hash(const std::vector<uint32_t>& key);

  size_t capacity_;
  uint64_t clock_ = 0;
  std::vector<Entry> entries_;
  std::vector<uint32_t> scratch_;  // the lookup's key, kept so a hit allocates nothing new
};

}  // namespace nav
