#include "platform/nav/NavMeshData.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

namespace nav {

using engine::Vector3;

namespace {
// Enough for a path across a large open area with obstacles; a longer search gives a
// partial path, never a failure.
constexpr int kMaxNodes = 8192;
constexpr int kMaxPathPolys = 2048;
constexpr int kMaxCorners = 512;
constexpr int kMaxVisited = 32;

void ToArray(Vector3 v, float out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
Vector3 FromArray(const float* a) { return {a[0], a[1], a[2]}; }
}  // namespace

struct NavMeshData::Impl {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  // Search buffers, kept so that a query allocates nothing but its result.
  dtPolyRef path[kMaxPathPolys];
  float corners[kMaxCorners * 3];
  dtPolyRef cornerRefs[kMaxCorners];
  unsigned char cornerFlags[kMaxCorners];

  ~Impl() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
  }
};

NavMeshData::NavMeshData(std::string areaName, const NavMeshBuildSettings& settings, unsigned char* tile,
                         int tileSize, Vector3 bmin, Vector3 bmax)
    : impl_(std::make_unique<Impl>()),
      areaName_(std::move(areaName)),
      settings_(settings),
      boundsMin_(bmin),
      boundsMax_(bmax) {
  impl_->mesh = dtAllocNavMesh();
  if (!impl_->mesh) {
    dtFree(tile);
    throw NavMeshBuildError("nav mesh for area '" + areaName_ + "': out of memory");
  }
  if (dtStatusFailed(impl_->mesh->init(tile, tileSize, DT_TILE_FREE_DATA))) {
    dtFree(tile);  // init did not take it
    throw NavMeshBuildError("nav mesh for area '" + areaName_ + "': Detour rejected the mesh (too many polygons?)");
  }
  impl_->query = dtAllocNavMeshQuery();
  if (!impl_->query || dtStatusFailed(impl_->query->init(impl_->mesh, kMaxNodes)))
    throw NavMeshBuildError("nav mesh for area '" + areaName_ + "': cannot set up path queries");
}

NavMeshData::~NavMeshData() = default;

void NavMeshData::CopyTile(std::vector<unsigned char>& out) const {
  out.clear();
  const dtNavMesh* m = impl_->mesh;
  for (int i = 0; i < m->getMaxTiles(); ++i)
    if (const dtMeshTile* t = m->getTile(i); t && t->header && t->data) {
      out.assign(t->data, t->data + t->dataSize);
      return;
    }
}

std::shared_ptr<NavMeshData> NavMeshData::FromTile(std::string areaName, const NavMeshBuildSettings& settings,
                                                   const std::vector<unsigned char>& tile, Vector3 bmin, Vector3 bmax) {
  auto* data = static_cast<unsigned char*>(dtAlloc(int(tile.size()), DT_ALLOC_PERM));
  if (!data) throw NavMeshBuildError("nav mesh for area '" + areaName + "': out of memory");
  std::copy(tile.begin(), tile.end(), data);
  return std::shared_ptr<NavMeshData>(new NavMeshData(std::move(areaName), settings, data, int(tile.size()), bmin, bmax));
}

int NavMeshData::polygonCount() const {
  const dtNavMesh* m = impl_->mesh;
  int n = 0;
  for (int i = 0; i < m->getMaxTiles(); ++i)
    if (const dtMeshTile* t = m->getTile(i); t && t->header) n += t->header->polyCount;
  return n;
}

float NavMeshData::SurfaceHeight(uint64_t polygon, Vector3 p) const {
  float pos[3], h = p.y;
  ToArray(p, pos);
  if (dtStatusFailed(impl_->query->getPolyHeight(dtPolyRef(polygon), pos, &h))) {
    // On the polygon's rim getPolyHeight can miss by a hair; the closest point has a height.
    float closest[3];
    if (dtStatusSucceed(impl_->query->closestPointOnPoly(dtPolyRef(polygon), pos, closest, nullptr))) h = closest[1];
  }
  return h;
}

bool NavMeshData::Locate(Vector3 point, Vector3 halfExtents, NavMeshLocation& out) const {
  float c[3], e[3], nearest[3];
  ToArray(point, c);
  ToArray(halfExtents, e);
  dtPolyRef ref = 0;
  if (dtStatusFailed(impl_->query->findNearestPoly(c, e, &impl_->filter, &ref, nearest)) || ref == 0) {
    out = {};
    return false;
  }
  out.polygon = ref;
  out.position = FromArray(nearest);
  out.position.y = SurfaceHeight(ref, out.position);
  return true;
}

bool NavMeshData::LocateNearest(Vector3 point, NavMeshLocation& out) const {
  // A box reaching every corner of the mesh from the point holds the nearest polygon.
  Vector3 reach = Vector3::Max(point - boundsMin_, boundsMax_ - point);
  Vector3 e{std::fabs(reach.x) + 1, std::fabs(reach.y) + 1, std::fabs(reach.z) + 1};
  // Nearest by distance, searched in growing boxes so that a far box does not pick a polygon
  // that is merely inside the box first.
  for (float r = 2.0f;; r *= 4.0f) {
    Vector3 box{std::fmin(r, e.x), std::fmin(r, e.y), std::fmin(r, e.z)};
    if (Locate(point, box, out)) {
      // Something outside this box may still be nearer than a find in its corner.
      float d = Vector3::Distance(point, out.position);
      if (d > r) {
        NavMeshLocation wider;
        if (Locate(point, {std::fmin(d, e.x), std::fmin(d, e.y), std::fmin(d, e.z)}, wider) &&
            Vector3::Distance(point, wider.position) < d)
          out = wider;
      }
      return true;
    }
    if (box.x >= e.x && box.y >= e.y && box.z >= e.z) return false;
  }
}

bool NavMeshData::SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance) const {
  hit = {};
  if (!(maxDistance >= 0)) return false;
  NavMeshLocation loc;
  if (!Locate(point, {maxDistance, maxDistance, maxDistance}, loc)) return false;
  float d = Vector3::Distance(point, loc.position);
  if (d > maxDistance) return false;
  hit.position = loc.position;
  hit.distance = d;
  hit.hit = true;
  return true;
}

bool NavMeshData::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const {
  // "Near the mesh" is what an agent standing there could reach: its radius sideways (a
  // character stands closer to a wall than the eroded mesh edge) and its height up or down.
  float side = std::fmax(1.0f, 2.0f * settings_.agentRadius);
  Vector3 e{side, settings_.agentHeight, side};
  NavMeshLocation a, b;
  if (!Locate(from, e, a) || !Locate(to, e, b)) {
    path.Clear();
    return false;
  }
  return CalculatePath(a, b, path);
}

bool NavMeshData::CalculatePath(const NavMeshLocation& from, const NavMeshLocation& to, NavMeshPath& path) const {
  path.Clear();
  if (!from.valid() || !to.valid()) return false;
  Impl& m = *impl_;
  float start[3], end[3];
  ToArray(from.position, start);
  ToArray(to.position, end);
  int count = 0;
  dtStatus st = m.query->findPath(dtPolyRef(from.polygon), dtPolyRef(to.polygon), start, end, &m.filter, m.path,
                                  &count, kMaxPathPolys);
  if (dtStatusFailed(st) || count == 0) return false;
  bool partial = m.path[count - 1] != dtPolyRef(to.polygon) || dtStatusDetail(st, DT_PARTIAL_RESULT);
  if (m.path[count - 1] != dtPolyRef(to.polygon)) {
    // Unreachable: aim for the point of the last polygon that is closest to the goal.
    float closest[3];
    if (dtStatusSucceed(m.query->closestPointOnPoly(m.path[count - 1], end, closest, nullptr)))
      std::copy(closest, closest + 3, end);
  }
  int n = 0;
  st = m.query->findStraightPath(start, end, m.path, count, m.corners, m.cornerFlags, m.cornerRefs, &n, kMaxCorners);
  if (dtStatusFailed(st) || n == 0) return false;
  path.corners.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    Vector3 c = FromArray(&m.corners[i * 3]);
    // Corners come from the coarse polygons; the detail surface gives the true height.
    if (m.cornerRefs[i]) c.y = SurfaceHeight(m.cornerRefs[i], c);
    path.corners.push_back(c);
  }
  path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  return true;
}

NavMeshLocation NavMeshData::MoveAlongSurface(const NavMeshLocation& from, Vector3 target) const {
  if (!from.valid()) return from;
  float start[3], end[3], result[3];
  ToArray(from.position, start);
  ToArray(target, end);
  dtPolyRef visited[kMaxVisited];
  int nvisited = 0;
  dtStatus st = impl_->query->moveAlongSurface(dtPolyRef(from.polygon), start, end, &impl_->filter, result, visited,
                                               &nvisited, kMaxVisited);
  if (dtStatusFailed(st) || nvisited == 0) return from;
  NavMeshLocation out;
  out.polygon = visited[nvisited - 1];
  out.position = FromArray(result);
  out.position.y = SurfaceHeight(out.polygon, out.position);
  return out;
}

}  // namespace nav
