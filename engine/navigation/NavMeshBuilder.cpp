/*
 * Turns upright prisms into a single-tile Detour mesh by way of Recast's voxel stages. Build sizes
 * a grid around the ground, stamps ground and then obstacles into it, filters and erodes the
 * floor, and narrows it to regions, contours and polygons for Detour to pack. Each stage reads
 * what earlier ones left, so their order matters. A failing stage returns at once with a message
 * and no mesh.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

namespace engine {

void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

namespace {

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

// The heightfield grid beyond which a build is refused (memory and time).
constexpr long long kMaxCells = 16LL * 1024 * 1024;

// World-axis box of a prism's footprint.
void PieceBounds(const ShapePiece& p, Vector2& lo, Vector2& hi) {
  if (p.kind == ShapePiece::Kind::Circle) {
    lo = p.center - Vector2(p.radius);
    hi = p.center + Vector2(p.radius);
    return;
  }
  // The box adds both half extents projected on each axis: halves of 2 x 1 at a yaw of 90 degrees
  // give 1 x 2.
  const float c = std::abs(std::cos(p.yaw));
  const float s = std::abs(std::sin(p.yaw));
  const Vector2 h(p.halfExtents.x * c + p.halfExtents.y * s, p.halfExtents.x * s + p.halfExtents.y * c);
  lo = p.center - h;
  hi = p.center + h;
}

// Adds one span per grid column whose centre lies in the prism (grown by
// margin), from the prism's bottom to its top.
void RasterizePrism(rcContext& ctx, rcHeightfield& hf, const ColliderShape& shape, unsigned char area,
                    float margin, int mergeThreshold) {
  const float cs = hf.cs;
  const float ch = hf.ch;
  // A little slack so that a top at exactly a cell boundary stays on it.
  const float lo = (shape.yMin - hf.bmin[1]) / ch + 1e-3f;
  const float hi = (shape.yMax - hf.bmin[1]) / ch - 1e-3f;
  const int smin = std::clamp(static_cast<int>(std::floor(lo)), 0, RC_SPAN_MAX_HEIGHT - 1);
  // The top is at least one cell above the bottom, so a flat prism still leaves a span: yMin and
  // yMax both on cell 1 give 1 to 2. Capping smin keeps this clamp's range valid.
  const int smax = std::clamp(static_cast<int>(std::ceil(hi)), smin + 1, RC_SPAN_MAX_HEIGHT);
  for (int i = 0; i < shape.count; ++i) {
    const ShapePiece& piece = shape.pieces[i];
    Vector2 lo, hi;
    PieceBounds(piece, lo, hi);
    const int x0 = std::max(0, static_cast<int>(std::floor((lo.x - margin - hf.bmin[0]) / cs)));
    const int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((hi.x + margin - hf.bmin[0]) / cs)));
    const int z0 = std::max(0, static_cast<int>(std::floor((lo.y - margin - hf.bmin[2]) / cs)));
    const int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((hi.y + margin - hf.bmin[2]) / cs)));
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) {
        const Vector2 cell(hf.bmin[0] + (x + 0.5f) * cs, hf.bmin[2] + (z + 0.5f) * cs);
        if (!PieceContains(piece, cell, margin)) continue;
        rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax), area,
                  mergeThreshold);
      }
    }
  }
}

}  // namespace

NavMeshBuilder::Result NavMeshBuilder::Build(const NavMeshBuildSettings& settings,
                                             const std::vector<ColliderShape>& walkable,
                                             const std::vector<ColliderShape>& obstacles) {
  Result result;
  if (walkable.empty()) {
    result.error = "there is no walkable ground (no collider on a NavMeshSurface)";
    return result;
  }
  const float cs = settings.cellSize;
  const float ch = settings.cellHeight;

  // The grid covers the ground; obstacles only count where the ground is.
  float bmin[3] = {INFINITY, INFINITY, INFINITY};
  float bmax[3] = {-INFINITY, -INFINITY, -INFINITY};
  for (const ColliderShape& s : walkable) {
    for (int i = 0; i < s.count; ++i) {
      Vector2 lo, hi;
      PieceBounds(s.pieces[i], lo, hi);
      bmin[0] = std::min(bmin[0], lo.x);
      bmin[2] = std::min(bmin[2], lo.y);
      bmax[0] = std::max(bmax[0], hi.x);
      bmax[2] = std::max(bmax[2], hi.y);
    }
    bmin[1] = std::min(bmin[1], s.yMin);
    bmax[1] = std::max(bmax[1], s.yMax);
  }
  for (const ColliderShape& s : obstacles) bmax[1] = std::max(bmax[1], s.yMax);
  // Two empty columns on each side keep the ground's rim inside the grid; the height range gets a
  // cell below and the agent's headroom above.
  bmin[0] -= 2 * cs;
  bmin[2] -= 2 * cs;
  bmax[0] += 2 * cs;
  bmax[2] += 2 * cs;
  bmin[1] -= ch;
  bmax[1] += settings.agentHeight + ch;
  // In a taller grid RasterizePrism would clamp the tops. With Recast's usual limit of 8191 and
  // cells of 0.1 that is about 819 units.
  if ((bmax[1] - bmin[1]) / ch >= RC_SPAN_MAX_HEIGHT) {
    result.error = "the level is too tall for the cell height; raise cellHeight";
    return result;
  }

  int w = 0, h = 0;
  rcCalcGridSize(bmin, bmax, cs, &w, &h);
  // Widened before multiplying because two large int sides could overflow. The limit equals 4096 x
  // 4096 columns, 1024 units square at a cell size of 0.25.
  if (static_cast<long long>(w) * h > kMaxCells) {
    result.error = "the ground is too large for the cell size (" + std::to_string(w) + " x " +
                   std::to_string(h) + " cells); raise cellSize";
    return result;
  }

  rcContext ctx(false);
  std::unique_ptr<rcHeightfield, HeightfieldDeleter> hf(rcAllocHeightfield());
  if (!hf || !rcCreateHeightfield(&ctx, *hf, w, h, bmin, bmax, cs, ch)) {
    result.error = "out of memory for the heightfield";
    return result;
  }
  // Height and radius round up and climb rounds down, so the grid does not allow more than the
  // settings do. The defaults give 20, 4 and 2 cells; a climb of 0.25 would give 2.
  const int walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / ch));
  const int walkableClimb = static_cast<int>(std::floor(settings.maxClimb / ch));
  const int walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cs));

  // Ground first: an obstacle added over a floor span takes that column over.
  for (const ColliderShape& s : walkable) RasterizePrism(ctx, *hf, s, RC_WALKABLE_AREA, 0.0f, walkableClimb);
  // Half a cell of margin makes a thin wall catch a column centre: 0.1 thick with cells of 0.25,
  // it grows to 0.35, wider than the spacing. Where merged tops differ by at most walkableClimb,
  // Recast keeps the walkable area, so a low obstacle remains a step.
  for (const ColliderShape& s : obstacles) RasterizePrism(ctx, *hf, s, RC_NULL_AREA, 0.5f * cs, walkableClimb);

  // This filter can make spans walkable again, so it must run before the ledge filter or it would
  // undo that one's work.
  rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb, *hf);
  rcFilterLedgeSpans(&ctx, walkableHeight, walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *hf);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *hf, *chf)) {
    result.error = "could not build the compact heightfield";
    return result;
  }
  hf.reset();
  // Erosion comes before the distance field because regions grow from that field and must see only
  // the floor that is left.
  if (!rcErodeWalkableArea(&ctx, walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf)) {
    result.error = "could not erode the walkable area";
    return result;
  }
  // Recast counts area in cells: 2 square units at 0.25 are 32. The 400 is a merge size in cells
  // and does not follow the cell size.
  const int minRegion = static_cast<int>(settings.minRegionArea / (cs * cs));
  if (!rcBuildRegions(&ctx, *chf, 0, minRegion, 400)) {
    result.error = "could not build regions";
    return result;
  }
  std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, 1.3f, static_cast<int>(12.0f / cs), *cset)) {
    result.error = "could not build contours";
    return result;
  }
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, DT_VERTS_PER_POLYGON, *pmesh)) {
    result.error = "could not build polygons";
    return result;
  }
  if (pmesh->npolys == 0) {
    result.error = "no walkable area is left once the agent radius is kept from edges and obstacles";
    return result;
  }
  // Polygon indices are 16 bits wide and 0xffff means no vertex, so Detour would refuse such a
  // mesh.
  if (pmesh->nverts >= 0xffff) {
    result.error = "too many polygon vertices for one tile; raise cellSize";
    return result;
  }
  // Recast leaves the flags at zero, and Detour's default query filter skips polygons without
  // flags, so no path would be found without this.
  for (int i = 0; i < pmesh->npolys; ++i) {
    if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->flags[i] = 1;
  }

  // The agent's sizes go in as world units here, not as cells.
  dtNavMeshCreateParams params = {};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.maxClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cs;
  params.ch = ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    result.error = "could not pack the navigation mesh";
    return result;
  }
  NavMeshPtr mesh(dtAllocNavMesh());
  // DT_TILE_FREE_DATA hands data to the mesh only once init succeeds; after a failure it still has
  // to be freed here.
  if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    result.error = "could not start the navigation mesh";
    return result;
  }
  result.mesh = std::move(mesh);
  result.polygons = pmesh->npolys;
  result.bounds.min = Vector3(pmesh->bmin[0], pmesh->bmin[1], pmesh->bmin[2]);
  result.bounds.max = Vector3(pmesh->bmax[0], pmesh->bmax[1], pmesh->bmax[2]);
  return result;
}

}  // namespace engine
