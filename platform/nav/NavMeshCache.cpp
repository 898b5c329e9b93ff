/*
 * Flattens settings and geometry into a list of 32-bit words, then scans the entries for one with
 * the same hash and the same words. Lookup and insertion both build that list with MakeKey, so a
 * mesh is found again only under the input it was stored with. Both also stamp the entry from one
 * clock, and the lowest stamp is dropped when a new input arrives at a full cache.
 */
#include "platform/nav/NavMeshCache.h"

#include <algorithm>
#include <cstring>

#include "platform/nav/NavMeshBuilder.h"

namespace nav {

namespace {
// Bit patterns make 0.0 and -0.0 differ, while a NaN equals an identical NaN.
uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}
void Put(std::vector<uint32_t>& k, engine::Vector3 v) { k.insert(k.end(), {Bits(v.x), Bits(v.y), Bits(v.z)}); }
}  // namespace

void NavMeshCache::MakeKey(const NavMeshBuildSettings& s, const NavMeshBuildInput& in, std::vector<uint32_t>& k) {
  k.clear();
  // A box takes 23 words: 16 matrix, 3 center, 3 size, 1 flag. One box without triangles gives 7
  // settings + 4 lengths + 23 = 34 words.
  k.reserve(16 + in.vertices.size() * 3 + in.triangles.size() + in.walkable.size() + in.boxes.size() * 23);
  // Each list is preceded by its length, so no two different inputs flatten to the same words.
  for (float f : {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.cellSize, s.cellHeight, s.minRegionArea})
    k.push_back(Bits(f));
  k.push_back(uint32_t(in.vertices.size()));
  for (const engine::Vector3& v : in.vertices) Put(k, v);
  k.push_back(uint32_t(in.triangles.size()));
  for (int t : in.triangles) k.push_back(uint32_t(t));
  k.push_back(uint32_t(in.walkable.size()));
  for (unsigned char w : in.walkable) k.push_back(w);
  k.push_back(uint32_t(in.boxes.size()));
  for (const NavMeshBox& b : in.boxes) {
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) k.push_back(Bits(b.localToWorld.m[r][c]));
    Put(k, b.center);
    Put(k, b.size);
    k.push_back(b.walkable ? 1u : 0u);
  }
}

uint64_t NavMeshCache::Hash(const std::vector<uint32_t>& key) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a over the words
  for (uint32_t w : key) {
    h ^= w;
    h *= 1099511628211ull;
  }
  return h;
}

std::shared_ptr<NavMeshData> NavMeshCache::Find(const std::string& area, const NavMeshBuildSettings& s,
                                                const NavMeshBuildInput& in) {
  MakeKey(s, in, scratch_);
  uint64_t h = Hash(scratch_);
  // The hash only rejects quickly; comparing the whole key keeps a collision from returning
  // another input's mesh.
  for (Entry& e : entries_)
    if (e.hash == h && e.key == scratch_) {
      e.lastUse = ++clock_;
      return NavMeshData::FromTile(area, s, e.tile, e.boundsMin, e.boundsMax);
    }
  return nullptr;
}

size_t NavMeshCache::bytes() const {
  size_t n = 0;
  for (const Entry& e : entries_) n += e.key.size() * sizeof(uint32_t) + e.tile.size();
  return n;
}

void NavMeshCache::Insert(const NavMeshBuildSettings& s, const NavMeshBuildInput& in, const NavMeshData& mesh) {
  // Not scratch_, because this key is moved into the new entry.
  std::vector<uint32_t> key;
  MakeKey(s, in, key);
  uint64_t h = Hash(key);
  Entry* slot = nullptr;
  for (Entry& e : entries_)
    if (e.hash == h && e.key == key) slot = &e;
  if (!slot) {
    if (entries_.size() >= capacity_) {
      auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                     [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
      entries_.erase(oldest);
    }
    entries_.push_back({h, std::move(key), {}, {}, {}, 0});
    // Taken after push_back, which may reallocate and move the entries.
    slot = &entries_.back();
  }
  // An entry already holding this key is overwritten, not duplicated.
  mesh.CopyTile(slot->tile);
  slot->boundsMin = mesh.boundsMin();
  slot->boundsMax = mesh.boundsMax();
  slot->lastUse = ++clock_;
}

}  // namespace nav
