/*
 * Bakes triangles and boxes into a Detour mesh. Build checks the settings and input, turns
 * everything into one triangle list with a walkable mark per triangle, and rasterizes it into a
 * height field, where boxes are also filled solid. Recast then narrows that field to walkable
 * regions, contours and polygons, and Detour packs the result into one tile. Each stage reads the
 * output of the one before, so the order is fixed. Any failure leaves by a NavMeshBuildError that
 * names the area, and the Recast objects are freed on the way out.
 */
#include "platform/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

namespace nav {

using engine::Matrix4x4;
using engine::Vector3;

namespace {

// Detour's query filter passes a polygon only if its flags share a bit with the filter's include
// mask, so a polygon with flags 0 is never walked.
constexpr unsigned short kWalkableFlag = 1;
constexpr int kMaxGridSide = 8192;

// Keeps Recast's error lines so that a failure can say what went wrong.
class BuildContext : public rcContext {
 public:
  // Passing true switches logging on; without it doLog would not be called and failures would
  // carry no reason.
  BuildContext() : rcContext(true) {}
  std::string lastError;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR) lastError.assign(msg, size_t(std::max(0, len)));
  }
};

// Recast objects have to go back through Recast's own free functions. These deleters let
// unique_ptr do that, also when a later step throws.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string Prefix(const std::string& area) { return "nav mesh for area '" + area + "': "; }

void CheckSettings(const NavMeshBuildSettings& s, const std::string& area) {
  auto bad = [&](const char* field, float v, const char* rule) {
    throw NavMeshBuildError(Prefix(area) + "setting " + field + " = " + std::to_string(v) + " " + rule);
  };
  // The tests are written as !(x >= 0) rather than x < 0 so that NaN, which fails every
  // comparison, is rejected as well.
  if (!(s.agentRadius >= 0)) bad("agentRadius", s.agentRadius, "must be 0 or more");
  if (!(s.agentHeight > 0)) bad("agentHeight", s.agentHeight, "must be above 0");
  if (!(s.agentClimb >= 0)) bad("agentClimb", s.agentClimb, "must be 0 or more");
  if (!(s.agentSlope >= 0 && s.agentSlope < 90)) bad("agentSlope", s.agentSlope, "must be in 0..90 degrees");
  if (!(s.cellSize > 0)) bad("cellSize", s.cellSize, "must be above 0");
  if (!(s.cellHeight > 0)) bad("cellHeight", s.cellHeight, "must be above 0");
  if (!(s.minRegionArea >= 0)) bad("minRegionArea", s.minRegionArea, "must be 0 or more");
}

// The eight corners of a box, in the order of the bits (x, y, z) of the index.
void BoxCorners(const NavMeshBox& b, Vector3 out[8]) {
  Vector3 h = b.size * 0.5f;
  // Index 5 is binary 101, so it is the corner at +x, -y, +z. The face table in AddBoxFaces relies
  // on this numbering.
  for (int i = 0; i < 8; ++i) {
    Vector3 local{b.center.x + ((i & 1) ? h.x : -h.x), b.center.y + ((i & 2) ? h.y : -h.y),
                  b.center.z + ((i & 4) ? h.z : -h.z)};
    out[i] = b.localToWorld.MultiplyPoint3x4(local);
  }
}

// Takes a normal of any length. The length test drops degenerate faces and avoids a division by
// zero. At a limit of 45 degrees the cosine is about 0.707, so a 30 degree slope (0.866) passes
// and a 60 degree one (0.5) does not.
bool WalkableNormal(Vector3 n, float cosSlope) {
  float len = n.magnitude();
  return len > 1e-12f && n.y / len > cosSlope;
}

// A box's faces as triangles, so that thin walls still land in the grid; a face is walkable
// only when it faces up.
void AddBoxFaces(const NavMeshBox& b, float cosSlope, std::vector<float>& verts, std::vector<int>& tris,
                 std::vector<unsigned char>& areas) {
  Vector3 c[8];
  BoxCorners(b, c);
  Vector3 mid = b.localToWorld.MultiplyPoint3x4(b.center);
  // One row per face, in the order -x, +x, -y, +y, -z, +z. The corners run around the edge, so
  // entries 0 and 2 are opposite and the quad splits along that diagonal.
  static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                       {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  // Taken before the corners are added, so the face indices land on this box's own eight vertices.
  int base = int(verts.size() / 3);
  for (const Vector3& v : c) verts.insert(verts.end(), {v.x, v.y, v.z});
  for (const auto& f : kFaces) {
    Vector3 n = Vector3::Cross(c[f[1]] - c[f[0]], c[f[2]] - c[f[0]]);
    Vector3 faceMid = (c[f[0]] + c[f[2]]) * 0.5f;
    if (Vector3::Dot(n, faceMid - mid) < 0) n = -n;  // outward, whatever the handedness of the matrix
    unsigned char area = b.walkable && WalkableNormal(n, cosSlope) ? RC_WALKABLE_AREA : RC_NULL_AREA;
    tris.insert(tris.end(), {base + f[0], base + f[1], base + f[2], base + f[0], base + f[2], base + f[3]});
    // One mark for each of the two triangles, which keeps `areas` in step with `tris`.
    areas.insert(areas.end(), {area, area});
  }
}

// Fills every grid column whose centre line passes through the box with one solid span, so
// the inside of a wall is solid rather than a pocket of floor under a roof.
void FillBox(rcContext& ctx, rcHeightfield& hf, const NavMeshBox& b, float cosSlope, int mergeThreshold) {
  Vector3 c[8];
  BoxCorners(b, c);
  // The world bounds of the turned box only pick the columns to try; the exact test is made per
  // column below.
  Vector3 lo = c[0], hi = c[0];
  for (const Vector3& v : c) {
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  Matrix4x4 inv = b.localToWorld.inverse();
  // Left at its own length on purpose. The column starts at world height 0 and moves one metre up
  // per unit, so the distances t found in box space are world heights, whatever the box's scale or
  // rotation.
  Vector3 along = inv.MultiplyVector(Vector3::up());  // the column's direction in box space
  Vector3 h = b.size * 0.5f;
  const float ics = 1.0f / hf.cs, ich = 1.0f / hf.ch;
  int x0 = std::max(0, int(std::floor((lo.x - hf.bmin[0]) * ics))), x1 = std::min(hf.width - 1, int((hi.x - hf.bmin[0]) * ics));
  int z0 = std::max(0, int(std::floor((lo.z - hf.bmin[2]) * ics))), z1 = std::min(hf.height - 1, int((hi.z - hf.bmin[2]) * ics));
  for (int z = z0; z <= z1; ++z) {
    for (int x = x0; x <= x1; ++x) {
      Vector3 origin = inv.MultiplyPoint3x4({hf.bmin[0] + (x + 0.5f) * hf.cs, 0, hf.bmin[2] + (z + 0.5f) * hf.cs});
      // In box space the box is three pairs of parallel planes. Each pair narrows the stretch of
      // column inside the box, and the column misses once tmin passes tmax. For an upright box
      // from height 1 to 3, only the y pair narrows it, to 1..3.
      float tmin = -INFINITY, tmax = INFINITY;
      int exitAxis = 1;
      float exitSign = 1;
      bool miss = false;
      for (int k = 0; k < 3 && !miss; ++k) {
        float a = origin[k], d = along[k], l = b.center[k] - h[k], u = b.center[k] + h[k];
        // The column runs parallel to this pair of planes, so it is between them for its whole
        // length or not at all, and dividing by d would be meaningless.
        if (std::fabs(d) < 1e-9f) {
          miss = a < l || a > u;
          continue;
        }
        float t1 = (l - a) / d, t2 = (u - a) / d;
        tmin = std::max(tmin, std::min(t1, t2));
        // The nearest far plane is where the column leaves the box. Its axis and side are kept
        // because they decide which face is the top, and so whether it can be walked on.
        if (std::max(t1, t2) < tmax) {
          tmax = std::max(t1, t2);
          exitAxis = k;
          exitSign = d > 0 ? 1.0f : -1.0f;
        }
        miss = tmin > tmax;
      }
      if (miss) continue;
      // The face the column leaves through is the top it offers; its normal is that row of the
      // inverse matrix.
      Vector3 n{inv.m[0][exitAxis] * exitSign, inv.m[1][exitAxis] * exitSign, inv.m[2][exitAxis] * exitSign};
      unsigned char area = b.walkable && WalkableNormal(n, cosSlope) ? RC_WALKABLE_AREA : RC_NULL_AREA;
      // A top that lies on a cell boundary up to rounding stays on it, not a cell higher.
      int smin = int(std::floor((tmin - hf.bmin[1]) * ich + 1e-3f));
      // With cells of 0.1 m, a top at 1.0 m may compute as 10.00001 cells; taking off 0.001 makes
      // it round up to 10 and not 11.
      int smax = int(std::ceil((tmax - hf.bmin[1]) * ich - 1e-3f));
      smin = std::clamp(smin, 0, RC_SPAN_MAX_HEIGHT - 1);
      // Keeps a span at least one cell thick, so a flat box still leaves a surface, and keeps both
      // ends within what a span can store.
      smax = std::clamp(smax, smin + 1, RC_SPAN_MAX_HEIGHT);
      // This overlaps spans already made from the box's faces, and Recast merges them. Where the
      // tops lie within mergeThreshold cells of each other, the walkable mark survives the merge.
      rcAddSpan(&ctx, hf, x, z, (unsigned short)smin, (unsigned short)smax, area, mergeThreshold);
    }
  }
}

}  // namespace

void NavMeshBuildInput::AddTriangle(Vector3 a, Vector3 b, Vector3 c, bool isWalkable) {
  // Each triangle brings its own three vertices, so its indices start at the current count and
  // nothing is shared.
  int base = int(vertices.size());
  vertices.insert(vertices.end(), {a, b, c});
  triangles.insert(triangles.end(), {base, base + 1, base + 2});
  walkable.push_back(isWalkable ? 1 : 0);
}

void NavMeshBuildInput::AddBox(const Matrix4x4& localToWorld, Vector3 center, Vector3 size, bool isWalkable) {
  // Stored as a box, not as triangles, because Build needs the solid shape to fill its inside.
  boxes.push_back({localToWorld, center, size, isWalkable});
}

std::shared_ptr<NavMeshData> NavMeshBuilder::Build(const NavMeshBuildInput& in, const NavMeshBuildSettings& s,
                                                   const std::string& area) {
  // Runs first because the steps below divide by the cell sizes.
  CheckSettings(s, area);
  const std::string pre = Prefix(area);
  if (in.empty()) throw NavMeshBuildError(pre + "no NavMeshGeometry to build from");
  if (in.triangles.size() % 3 != 0 || in.walkable.size() != in.triangles.size() / 3)
    throw NavMeshBuildError(pre + "triangle list does not hold three indices and one walkable flag per triangle");
  // Has to pass before the indices are used, both in the normals below and inside Recast, which
  // reads through them unchecked.
  for (int i : in.triangles)
    if (i < 0 || size_t(i) >= in.vertices.size())
      throw NavMeshBuildError(pre + "triangle index " + std::to_string(i) + " is outside the " +
                              std::to_string(in.vertices.size()) + " vertices");
  for (const Vector3& v : in.vertices)
    if (!Finite(v)) throw NavMeshBuildError(pre + "a vertex is not a finite number");

  const float cosSlope = std::cos(s.agentSlope * engine::Mathf::Deg2Rad);
  std::vector<float> verts;
  // The input vertices are copied first and in order, so these indices stay valid; the box
  // triangles are added behind them.
  std::vector<int> tris(in.triangles);
  std::vector<unsigned char> areas;
  // Three floats per vertex, and 24 per box for its eight corners.
  verts.reserve(in.vertices.size() * 3 + in.boxes.size() * 24);
  for (const Vector3& v : in.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
  for (size_t t = 0; t < in.walkable.size(); ++t) {
    Vector3 a = in.vertices[size_t(tris[t * 3])], b = in.vertices[size_t(tris[t * 3 + 1])],
            c = in.vertices[size_t(tris[t * 3 + 2])];
    // Either winding counts as facing up: content need not agree on one.
    Vector3 n = Vector3::Cross(b - a, c - a);
    if (n.y < 0) n = -n;
    areas.push_back(in.walkable[t] && WalkableNormal(n, cosSlope) ? RC_WALKABLE_AREA : RC_NULL_AREA);
  }
  for (const NavMeshBox& b : in.boxes) {
    if (!Finite(b.center) || !Finite(b.size) || b.size.x < 0 || b.size.y < 0 || b.size.z < 0)
      throw NavMeshBuildError(pre + "a box has a negative or non-finite size or centre");
    AddBoxFaces(b, cosSlope, verts, tris, areas);
  }
  if (verts.empty()) throw NavMeshBuildError(pre + "no NavMeshGeometry to build from");

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentSlope;
  // From here on sizes are in cells. Headroom and radius round up and climb rounds down, so the
  // grid never allows more than the settings do. With the defaults that gives 20 cells of height,
  // 4 of climb, and 2.5 rounded up to 3 of radius.
  cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = int(std::floor(s.agentClimb / cfg.ch));
  cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = int(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // An area in cells: 2 m² with cells of 0.5 m is 2 / 0.25 = 8.
  cfg.minRegionArea = int(s.minRegionArea / (cfg.cs * cfg.cs));
  cfg.mergeRegionArea = 400;
  // Six is the most vertices a Detour polygon can have; dtCreateNavMeshData refuses a larger
  // value.
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = 6.0f * cfg.cs;
  cfg.detailSampleMaxError = cfg.ch;
  const int nv = int(verts.size() / 3), nt = int(tris.size() / 3);
  rcCalcBounds(verts.data(), nv, cfg.bmin, cfg.bmax);
  // Headroom above the highest surface, so that its clearance is measured against open air.
  cfg.bmax[1] += s.agentHeight;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // Stops an oversized grid before its memory is asked for. At the default cell size, 8192 cells
  // are about 1638 m a side.
  if (cfg.width > kMaxGridSide || cfg.height > kMaxGridSide)
    throw NavMeshBuildError(pre + "the geometry spans " + std::to_string(cfg.width) + " x " +
                            std::to_string(cfg.height) + " cells, more than " + std::to_string(kMaxGridSide) +
                            " a side; raise cellSize");
  // Spans store heights in a few bits, counted in cells from the bottom. The height compared here
  // includes the headroom added above.
  if ((cfg.bmax[1] - cfg.bmin[1]) / cfg.ch >= float(RC_SPAN_MAX_HEIGHT))
    throw NavMeshBuildError(pre + "the geometry is too tall for cellHeight " + std::to_string(cfg.ch));

  BuildContext ctx;
  // Always throws, so the code after a failed step never runs. It reads the context when called
  // and so quotes the latest error Recast logged.
  auto fail = [&](const char* step) {
    std::string why = ctx.lastError.empty() ? "" : " (" + ctx.lastError + ")";
    throw NavMeshBuildError(pre + "Recast failed to " + step + why);
  };

  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    fail("create the height field");
  if (!rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *solid, cfg.walkableClimb))
    fail("rasterize the geometry");
  for (const NavMeshBox& b : in.boxes) FillBox(ctx, *solid, b, cosSlope, cfg.walkableClimb);
  // The order matters: this filter makes low obstacles walkable again and would undo ledge marks
  // if it ran after the ledge filter.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    fail("build the compact height field");
  // The compact field holds its own copy of the open space, so the large solid field can go before
  // the remaining stages allocate.
  solid.reset();
  // Pulls the walkable area back from walls and drops by the agent's radius, so later path queries
  // can treat the agent as a point.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) fail("erode the walkable area");
  // rcBuildRegions grows its regions from these distances and needs them in place.
  if (!rcBuildDistanceField(&ctx, *chf)) fail("build the distance field");
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) fail("build regions");

  std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
    fail("build contours");
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) fail("build polygons");
  // Recast reports success for an empty result, so it has to be caught here.
  if (pmesh->npolys == 0)
    throw NavMeshBuildError(pre +
                            "nothing walkable (every surface is marked not walkable, too steep, too low under "
                            "something, or smaller than minRegionArea)");
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    fail("build the detail mesh");
  // Freed only now because the detail mesh samples its heights from the compact field.
  chf.reset();
  cset.reset();
  // Polygons refer to vertices by 16-bit index, and 0xffff is reserved to mean none.
  if (pmesh->nverts >= 0xffff) throw NavMeshBuildError(pre + "too many polygon vertices; raise cellSize");

  // Rasterizing rounds a floor up to the next cell boundary, a lift of up to one cell, and
  // Recast lifts the detail vertices a further cell above the polygons' own. Lowering the
  // polygons by half a cell and the detail by one and a half leaves a surface within half a
  // cell of the floor, so a character stands on it rather than above it.
  const float lift = 0.5f * cfg.ch;
  // Detail vertices are heights in metres, so each is lowered directly: by 0.15 m for cells of 0.1
  // m.
  for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[i * 3 + 1] -= cfg.ch + lift;
  // Recast leaves the flags for the caller to fill in.
  for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // Detour takes these in metres, so the settings are passed on and not the cell counts in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  // Polygon vertices are whole cells counted from bmin, so moving the origin down lowers them all
  // by half a cell without touching them.
  params.bmin[1] -= lift;
  params.bmax[1] -= lift;
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* tile = nullptr;
  int tileSize = 0;
  if (!dtCreateNavMeshData(&params, &tile, &tileSize)) throw NavMeshBuildError(pre + "Detour could not pack the mesh");
  return std::shared_ptr<NavMeshData>(new NavMeshData(area, s, tile, tileSize, {pmesh->bmin[0], pmesh->bmin[1], pmesh->bmin[2]},
                                                      {pmesh->bmax[0], pmesh->bmax[1], pmesh->bmax[2]}));
}

}  // namespace nav
