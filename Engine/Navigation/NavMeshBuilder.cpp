// Recast build of the scene's navigation mesh from ground and obstacle boxes.
#include "Engine/Navigation/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

constexpr unsigned short kWalkFlag = 1;  // Detour's default filter skips polygons with no flags

// FNV-1a over raw bytes: stable across runs for identical inputs.
struct Hasher {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  // Hashes the object's memory as it lies, so pass plain scalars: padding bytes in a struct would
  // make equal values hash differently.
  template <class T> void Value(const T& v) { Bytes(&v, sizeof v); }
};

void HashBox(Hasher& h, const NavMeshBox& b) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) h.Value(b.localToWorld[c][r]);
  h.Value(b.centre.x), h.Value(b.centre.y), h.Value(b.centre.z);
  h.Value(b.size.x), h.Value(b.size.y), h.Value(b.size.z);
}

// Owners for Recast's C-style allocations, so every early return frees what was made.
struct RecastDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T> using RcPtr = std::unique_ptr<T, RecastDeleter>;

// Convex hull of points in the XZ plane (monotone chain), counter-clockwise seen from above.
int HullXZ(Vec3* pts, int n, Vec3* out) {
  std::sort(pts, pts + n, [](const Vec3& a, const Vec3& b) { return a.x != b.x ? a.x < b.x : a.z < b.z; });
  auto cross = [](const Vec3& o, const Vec3& a, const Vec3& b) {
    return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
  };
  int k = 0;
  for (int i = 0; i < n; ++i) {
    while (k >= 2 && cross(out[k - 2], out[k - 1], pts[i]) <= 0) --k;
    out[k++] = pts[i];
  }
  // `lower` stops the way back from popping points of the finished first chain.
  for (int i = n - 2, lower = k + 1; i >= 0; --i) {
    while (k >= lower && cross(out[k - 2], out[k - 1], pts[i]) <= 0) --k;
    out[k++] = pts[i];
  }
  // The last point repeats the first, so it is left out of the count.
  return k > 1 ? k - 1 : k;
}

}  // namespace

// Build and InputHash both start from this result, so settings that clamp to the same values give
// the same hash and the same mesh.
NavMeshBuildSettings NavMeshBuilder::Sanitised(const NavMeshBuildSettings& in) {
  NavMeshBuildSettings s = in;
  s.cellSize = std::max(s.cellSize, 0.01f);
  s.cellHeight = std::max(s.cellHeight, 0.01f);
  s.agentRadius = std::max(s.agentRadius, 0.0f);
  // Recast needs at least three cells of walkable height. This uses the cell height clamped above,
  // so the order matters: with cells of 0.25 the agent is at least 0.75 high.
  s.agentHeight = std::max(s.agentHeight, s.cellHeight * 3);
  s.agentMaxClimb = std::max(s.agentMaxClimb, 0.0f);
  s.agentMaxSlope = std::clamp(s.agentMaxSlope, 0.0f, 89.0f);
  s.regionMinSize = std::max(s.regionMinSize, 0);
  s.regionMergeSize = std::max(s.regionMergeSize, 0);
  s.edgeMaxLength = std::max(s.edgeMaxLength, 0.0f);
  s.edgeMaxError = std::max(s.edgeMaxError, 0.1f);
  // A polygon needs three vertices, and Detour rejects more than its compiled limit.
  s.vertsPerPoly = std::clamp(s.vertsPerPoly, 3, DT_VERTS_PER_POLYGON);
  s.detailSampleMaxError = std::max(s.detailSampleMaxError, 0.0f);
  return s;
}

// The bits of the index choose the side: bit 0 is x, bit 1 is y, bit 2 is z. Corner 5 is thus +x,
// -y, +z. The face table and the area measure in Build rely on this numbering.
void NavMeshBuilder::Corners(const NavMeshBox& box, Vec3 out[8]) {
  const Vec3 h = box.size * 0.5f;
  for (int i = 0; i < 8; ++i) {
    const Vec3 local = box.centre + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    out[i] = Vec3(box.localToWorld * Vec4(local, 1.0f));
  }
}

// Equal hashes stand for equal build input. The order of the boxes counts as well, so callers must
// list them in a stable order to get the same value again.
uint64_t NavMeshBuilder::InputHash(const NavMeshBuildSettings& settings, const std::vector<NavMeshBox>& surfaces,
                                   const std::vector<NavMeshBox>& obstacles) {
  const NavMeshBuildSettings s = Sanitised(settings);
  Hasher h;
  h.Value(kFormatVersion);
  h.Value(s.cellSize), h.Value(s.cellHeight), h.Value(s.agentRadius), h.Value(s.agentHeight);
  h.Value(s.agentMaxClimb), h.Value(s.agentMaxSlope), h.Value(s.regionMinSize), h.Value(s.regionMergeSize);
  h.Value(s.edgeMaxLength), h.Value(s.edgeMaxError), h.Value(s.vertsPerPoly);
  h.Value(s.detailSampleDistance), h.Value(s.detailSampleMaxError);
  const int partition = static_cast<int>(s.partition);
  h.Value(partition);
  // The counts go in ahead of each list, so moving a box from the surfaces to the obstacles
  // changes the hash. The fixed width keeps it independent of the size of size_t.
  const uint64_t ns = surfaces.size(), no = obstacles.size();
  h.Value(ns);
  for (const auto& b : surfaces) HashBox(h, b);
  h.Value(no);
  for (const auto& b : obstacles) HashBox(h, b);
  return h.h;
}

// Turns the boxes into triangles, voxelises them, carves out the obstacles, and traces what is
// left into polygons for Detour. On failure it returns false with `error` set and `out` empty; on
// success `error` is left untouched.
bool NavMeshBuilder::Build(const NavMeshBuildSettings& settings, const std::vector<NavMeshBox>& surfaces,
                           const std::vector<NavMeshBox>& obstacles, std::vector<unsigned char>& out,
                           std::string& error) {
  out.clear();
  if (surfaces.empty()) {
    error = "no walkable ground (NavMesh_Surface) in the scene";
    return false;
  }
  const NavMeshBuildSettings s = Sanitised(settings);

  // Ground geometry: twelve triangles per box, wound so each face's normal points outwards
  // (Recast judges walkability by the normal's slope).
  std::vector<float> verts;
  std::vector<int> tris;
  verts.reserve(surfaces.size() * 24);
  tris.reserve(surfaces.size() * 36);
  // Each row walks around one face in Corners numbering, and the rows match kOutward: row 3 has
  // the four corners with the y bit set, so it is the top.
  static const int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                   {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  static const Vec3 kOutward[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
  for (const NavMeshBox& box : surfaces) {
    Vec3 c[8];
    Corners(box, c);
    // Corner indices are local to the box; adding `base` makes them indices into the shared vertex
    // list.
    const int base = static_cast<int>(verts.size() / 3);
    for (const Vec3& v : c) verts.insert(verts.end(), {v.x, v.y, v.z});
    for (int fi = 0; fi < 6; ++fi) {
      const int* f = kFaces[fi];
      // The face's outward direction in world space; also right for flat and mirrored boxes.
      const Vec3 outward = Vec3(box.localToWorld * Vec4(kOutward[fi], 0.0f));
      for (int t = 0; t < 2; ++t) {
        // Splits the face as a fan from its first corner: the top row 2, 3, 7, 6 gives 2-3-7 and
        // 2-7-6.
        int a = f[0], b = f[1 + t], d = f[2 + t];
        const Vec3 n = glm::cross(c[b] - c[a], c[d] - c[a]);
        // Swapping two corners flips the normal. In an unrotated box 2-3-7 faces down (x cross z
        // is -y), so it becomes 2-7-3.
        if (glm::dot(n, outward) < 0) std::swap(b, d);
        tris.insert(tris.end(), {base + a, base + b, base + d});
      }
    }
  }
  const int nverts = static_cast<int>(verts.size() / 3);
  const int ntris = static_cast<int>(tris.size() / 3);

  rcConfig cfg;
  // Fields not set below stay zero, among them the border and tile size, since the whole scene is
  // built as one tile.
  std::memset(&cfg, 0, sizeof cfg);
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Height and radius round up and climb rounds down, so the grid never credits the agent with
  // more than it can do. With cells 0.2 high, a height of 1.9 takes 10 cells and a climb of 0.5
  // gives 2.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  // Zero cells means no limit: Recast then does not split long edges.
  cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
  cfg.maxSimplificationError = s.edgeMaxError;
  // The settings give the side of a square in cells, while Recast wants an area: a size of 8
  // becomes 64 cells.
  cfg.minRegionArea = s.regionMinSize * s.regionMinSize;
  cfg.mergeRegionArea = s.regionMergeSize * s.regionMergeSize;
  cfg.maxVertsPerPoly = s.vertsPerPoly;
  // The setting counts cells and is scaled to world units here. Zero turns off the sampling of
  // heights inside polygons.
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cfg.cs * s.detailSampleDistance;
  cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
  rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
  cfg.bmax[1] += s.agentHeight;  // headroom above the highest ground
  // Recast rounds span tops up to whole cell heights. Align the grid so the top of the largest
  // ground box sits just under a cell boundary: the main floor then comes out at its true
  // height instead of up to a cell height above it, and agents do not float.
  {
    // Starting below zero lets the first box win even when its area is zero, so `top` always comes
    // from a real box.
    float bestArea = -1, top = 0;
    for (const NavMeshBox& box : surfaces) {
      Vec3 c[8];
      Corners(box, c);
      // Corners 1 and 4 are the neighbours of corner 0 along the box's x and z, so this is the
      // area of its base, rotated or not.
      const float area = glm::length(glm::cross(c[1] - c[0], c[4] - c[0]));
      if (area <= bestArea) continue;
      bestArea = area;
      top = c[0].y;
      for (const Vec3& v : c) top = std::max(top, v.y);
    }
    // The extra cell keeps the new floor of the grid below the old one. With top 1.0, bottom 0 and
    // cells of 0.3, `below` is 5 and the floor moves to -0.497. The top then lies 4.99 cells up,
    // rounds to 5 and comes out at 1.003.
    const float below = std::ceil((top - cfg.bmin[1]) / cfg.ch) + 1;
    cfg.bmin[1] = top - below * cfg.ch + cfg.ch * 0.01f;
  }
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // The product is taken in 64 bits because two large int sides could overflow. A grid of 4096 by
  // 4096 just passes.
  if (cfg.width <= 0 || cfg.height <= 0 || static_cast<int64_t>(cfg.width) * cfg.height > 16 * 1024 * 1024) {
    error = "ground area of " + std::to_string(cfg.width) + "x" + std::to_string(cfg.height) +
            " cells is empty or too large for one tile; raise cellSize";
    return false;
  }

  rcContext ctx(false);
  RcPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    error = "out of memory for the height field";
    return false;
  }
  // Every triangle starts as not walkable and the marking call only raises those flat enough.
  // Steep ones are still rasterised, so they block as solid matter.
  std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *solid,
                            cfg.walkableClimb)) {
    error = "could not rasterise the ground";
    return false;
  }
  // The order matters: the first filter makes low steps walkable again, and the next two then take
  // away ledges and places without headroom, including any on those steps.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    error = "could not build the compact height field";
    return false;
  }
  // The later steps read only the compact field, so the solid one is freed before they allocate.
  solid.reset();

  // Obstacles carve their footprint out of whatever ground lies between their top and one
  // agent height below their bottom (so a low overhang blocks too). Erosion afterwards keeps
  // the agent radius clear of every carved edge.
  for (const NavMeshBox& box : obstacles) {
    Vec3 c[8], hull[9];
    Corners(box, c);
    float ymin = c[0].y, ymax = c[0].y;
    for (const Vec3& v : c) ymin = std::min(ymin, v.y), ymax = std::max(ymax, v.y);
    const int n = HullXZ(c, 8, hull);
    if (n < 3) continue;  // a box with no footprint carves nothing
    float poly[8 * 3];
    // Recast uses only x and z of these points; the height range comes from the next call.
    for (int i = 0; i < n; ++i) poly[i * 3] = hull[i].x, poly[i * 3 + 1] = ymin, poly[i * 3 + 2] = hull[i].z;
    // With an agent 2 high, a box whose bottom is at 3 carves from height 1 upwards: ground at 0
    // stays walkable, ground at 1.5 does not.
    rcMarkConvexPolyArea(&ctx, poly, n, ymin - s.agentHeight, ymax, RC_NULL_AREA, *chf);
  }
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
    error = "could not erode the walkable area";
    return false;
  }

  // Stays false for a partition value outside the enum, which is then reported as a failure.
  bool regionsOk = false;
  switch (s.partition) {
    case NavMeshPartition::Watershed:
      // Only watershed needs the distance field, and it must exist before the regions are built.
      regionsOk = rcBuildDistanceField(&ctx, *chf) &&
                  rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
      break;
    case NavMeshPartition::Monotone:
      regionsOk = rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
      break;
    case NavMeshPartition::Layers:
      // Takes no merge area, so regionMergeSize has no effect with this partition.
      regionsOk = rcBuildLayerRegions(&ctx, *chf, 0, cfg.minRegionArea);
      break;
  }
  if (!regionsOk) {
    error = "could not build regions";
    return false;
  }

  RcPtr<rcContourSet> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
    error = "could not build contours";
    return false;
  }
  RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
    error = "could not build polygons";
    return false;
  }
  RcPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh ||
      !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
    error = "could not build the detail mesh";
    return false;
  }
  if (pmesh->npolys == 0) {
    error = "nothing walkable is left after carving obstacles";
    return false;
  }
  // Detour refuses this many vertices because 0xffff is reserved as the "no index" mark. Checking
  // here gives an error that says what to change.
  if (pmesh->nverts >= 0xffff) {
    error = "too many vertices for one tile; raise cellSize";
    return false;
  }
  for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams params;
  // Zero means no off-mesh links and tile position 0, 0.
  std::memset(&params, 0, sizeof params);
  // The params only point into pmesh and dmesh, so both must live until dtCreateNavMeshData has
  // copied them.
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
  // These three are in world units, unlike the cell counts of the same names in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    error = "Detour rejected the polygon mesh";
    return false;
  }
  // Copied so that the caller gets an ordinary vector; the buffer came from Detour's allocator and
  // must go back through dtFree.
  out.assign(data, data + size);
  dtFree(data);
  return true;
}
