#include "engine/navigation/NavCorridor.h"

#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/navigation/NavMesh.h"

namespace engine {

namespace {

constexpr int kMaxVisited = 16;         // polygons one surface move may cross
constexpr float kMinCornerDist = 0.01f;  // corners nearer than this to the position are passed
constexpr unsigned char kInProgress = 0;
constexpr unsigned char kDone = 1;

// The portal between two neighbouring ground polygons of one tile (left and
// right seen from `from`); false for anything else (off-mesh links, links
// across tiles, polygons that are not neighbours), which Detour handles.
bool InnerPortal(const dtNavMesh& nav, dtPolyRef from, dtPolyRef to, float* left, float* right) {
  const dtMeshTile* fromTile = nullptr;
  const dtPoly* fromPoly = nullptr;
  const dtMeshTile* toTile = nullptr;
  const dtPoly* toPoly = nullptr;
  if (dtStatusFailed(nav.getTileAndPolyByRef(from, &fromTile, &fromPoly)) ||
      dtStatusFailed(nav.getTileAndPolyByRef(to, &toTile, &toPoly))) {
    return false;
  }
  if (fromPoly->getType() != DT_POLYTYPE_GROUND || toPoly->getType() != DT_POLYTYPE_GROUND) return false;
  const dtLink* link = nullptr;
  for (unsigned int i = fromPoly->firstLink; i != DT_NULL_LINK; i = fromTile->links[i].next) {
    if (fromTile->links[i].ref == to) {
      link = &fromTile->links[i];
      break;
    }
  }
  if (!link || link->side != 0xff) return false;
  const int v0 = fromPoly->verts[link->edge];
  const int v1 = fromPoly->verts[(link->edge + 1) % static_cast<int>(fromPoly->vertCount)];
  dtVcopy(left, &fromTile->verts[v0 * 3]);
  dtVcopy(right, &fromTile->verts[v1 * 3]);
  return true;
}

// Bit for bit (so -0 and 0 differ, as Detour's copies of them would).
bool SameBits(const float* a, const float* b) {
  return std::bit_cast<uint32_t>(a[0]) == std::bit_cast<uint32_t>(b[0]) &&
         std::bit_cast<uint32_t>(a[1]) == std::bit_cast<uint32_t>(b[1]) &&
         std::bit_cast<uint32_t>(a[2]) == std::bit_cast<uint32_t>(b[2]);
}

}  // namespace

NavCorridor::NavCorridor(int maxPath) : _path(std::make_unique<dtPolyRef[]>(maxPath)), _max(maxPath) {}

void NavCorridor::Reset(dtPolyRef ref, const float* pos) {
  dtVcopy(_pos, pos);
  dtVcopy(_target, pos);
  _path[0] = ref;
  _count = 1;
  _inside = 0;
}

void NavCorridor::SetCorridor(const float* target, const dtPolyRef* path, int count) {
  if (count <= 0) return;
  if (count > _max) count = _max;
  dtVcopy(_target, target);
  std::memcpy(_path.get(), path, sizeof(dtPolyRef) * static_cast<size_t>(count));
  _count = count;
}

bool NavCorridor::MovePosition(const float* npos, const NavMesh& mesh) {
  if (_count <= 0) return false;
  const dtPolyRef start = _path[0];
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  if (dtVisfinite(_pos) && dtVisfinite(npos) && dtStatusSucceed(mesh.Detour()->getTileAndPolyByRef(start, &tile, &poly)) &&
      poly->getType() == DT_POLYTYPE_GROUND) {
    // A move that ends inside the polygon it starts in: the surface search
    // would stop at its first polygon with the end point itself, and the
    // way would stay as it is (unless the polygon comes up again further on).
    float verts[DT_VERTS_PER_POLYGON * 3];
    const int n = poly->vertCount;
    for (int i = 0; i < n; ++i) dtVcopy(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
    bool again = false;
    for (int i = 1; i < _count && !again; ++i) again = _path[i] == start;
    if (!again && dtPointInPolygon(npos, verts, n)) {
      float h = _pos[1];
      if (!mesh.FlatHeight(start, h)) mesh.Query()->getPolyHeight(start, npos, &h);
      _pos[0] = npos[0];
      _pos[1] = h;
      _pos[2] = npos[2];
      _inside = start;
      return true;
    }
  }
  float result[3];
  dtPolyRef visited[kMaxVisited];
  int visitedCount = 0;
  if (dtStatusFailed(mesh.Query()->moveAlongSurface(start, _pos, npos, mesh.Filter(), result, visited, &visitedCount,
                                                    kMaxVisited))) {
    return false;
  }
  _count = dtMergeCorridorStartMoved(_path.get(), _count, _max, visited, visitedCount);
  // Kept on top of the mesh: the height where it ends (its old one if there is none).
  float h = _pos[1];
  mesh.Query()->getPolyHeight(_path[0], result, &h);
  result[1] = h;
  dtVcopy(_pos, result);
  _inside = 0;
  return true;
}

bool NavCorridor::MoveTargetPosition(const float* npos, const NavMesh& mesh) {
  if (_count <= 0) return false;
  float result[3];
  dtPolyRef visited[kMaxVisited];
  int visitedCount = 0;
  if (dtStatusFailed(mesh.Query()->moveAlongSurface(_path[_count - 1], _target, npos, mesh.Filter(), result, visited,
                                                    &visitedCount, kMaxVisited))) {
    return false;
  }
  _count = dtMergeCorridorEndMoved(_path.get(), _count, _max, visited, visitedCount);
  dtVcopy(_target, result);
  return true;
}

int NavCorridor::FindCorners(float* verts, unsigned char* flags, dtPolyRef* polys, int max, const NavMesh& mesh) {
  int n = StraightPath(verts, flags, polys, max, mesh);
  // Corners it already stands on are passed.
  while (n > 0) {
    if ((flags[0] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) || dtVdist2DSqr(&verts[0], _pos) > dtSqr(kMinCornerDist)) break;
    --n;
    if (n > 0) {
      std::memmove(flags, flags + 1, sizeof(unsigned char) * static_cast<size_t>(n));
      std::memmove(polys, polys + 1, sizeof(dtPolyRef) * static_cast<size_t>(n));
      std::memmove(verts, verts + 3, sizeof(float) * 3 * static_cast<size_t>(n));
    }
  }
  // Nothing past an off-mesh link: the agent must cross it first.
  for (int i = 0; i < n; ++i) {
    if (flags[i] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) return i + 1;
  }
  return n;
}

bool NavCorridor::EndPoint(const NavMesh& mesh, float* end) {
  const dtPolyRef last = _path[_count - 1];
  if (last != _endRef || mesh.Generation() != _endGeneration || !SameBits(_target, _endFor)) {
    _endGeneration = -1;
    if (dtStatusFailed(mesh.Query()->closestPointOnPolyBoundary(last, _target, _end))) return false;
    _endRef = last;
    _endGeneration = mesh.Generation();
    dtVcopy(_endFor, _target);
  }
  dtVcopy(end, _end);
  return true;
}

int NavCorridor::StraightPath(float* verts, unsigned char* flags, dtPolyRef* polys, int max, const NavMesh& mesh) {
  // input: the position, the target, the polygons between them
  // output: the corners (each a polygon vertex where the way turns, then
  //   the end), at most max, as Detour's findStraightPath gives them
  const dtNavMeshQuery& query = *mesh.Query();
  auto detour = [&] {
    int count = 0;
    query.findStraightPath(_pos, _target, _path.get(), _count, verts, flags, polys, &count, max);
    return count;
  };
  if (max <= 0 || _count <= 0 || !_path[0] || !dtVisfinite(_pos) || !dtVisfinite(_target)) return detour();
  float start[3];
  if (_inside == _path[0]) {
    dtVcopy(start, _pos);
  } else if (dtStatusFailed(query.closestPointOnPolyBoundary(_path[0], _pos, start))) {
    return detour();
  }
  float end[3];
  if (!EndPoint(mesh, end)) return detour();

  int n = 0;
  // Adds a corner, or updates the last one when they coincide; kDone when
  // the list is full or has reached the end.
  auto append = [&](const float* p, unsigned char flag, dtPolyRef ref) {
    if (n > 0 && dtVequal(&verts[(n - 1) * 3], p)) {
      flags[n - 1] = flag;
      polys[n - 1] = ref;
      return kInProgress;
    }
    dtVcopy(&verts[n * 3], p);
    flags[n] = flag;
    polys[n] = ref;
    ++n;
    return n >= max || flag == DT_STRAIGHTPATH_END ? kDone : kInProgress;
  };
  if (append(start, DT_STRAIGHTPATH_START, _path[0]) == kDone) return n;

  if (_count > 1) {
    // The funnel: its apex, and its left and right sides with the path
    // index and polygon each was last narrowed at (polygon 0 = the end).
    float apex[3], left[3], right[3];
    dtVcopy(apex, start);
    dtVcopy(left, apex);
    dtVcopy(right, apex);
    int apexIndex = 0, leftIndex = 0, rightIndex = 0;
    dtPolyRef leftRef = _path[0], rightRef = _path[0];
    const dtNavMesh& nav = *mesh.Detour();
    for (int i = 0; i < _count; ++i) {
      float l[3], r[3];
      if (i + 1 < _count) {
        if (!InnerPortal(nav, _path[i], _path[i + 1], l, r)) return detour();
        // Starting right on the first portal: go on to the next one.
        if (i == 0) {
          float t;
          if (dtDistancePtSegSqr2D(apex, l, r, t) < dtSqr(0.001f)) continue;
        }
      } else {
        dtVcopy(l, end);
        dtVcopy(r, end);
      }
      const dtPolyRef next = i + 1 < _count ? _path[i + 1] : 0;

      if (dtTriArea2D(apex, right, r) <= 0.0f) {
        if (dtVequal(apex, right) || dtTriArea2D(apex, left, r) > 0.0f) {
          dtVcopy(right, r);
          rightRef = next;
          rightIndex = i;
        } else {
          // The right side crosses the left: the left becomes a corner.
          dtVcopy(apex, left);
          apexIndex = leftIndex;
          if (append(apex, leftRef ? 0 : DT_STRAIGHTPATH_END, leftRef) == kDone) return n;
          dtVcopy(left, apex);
          dtVcopy(right, apex);
          leftIndex = rightIndex = apexIndex;
          i = apexIndex;
          continue;
        }
      }

      if (dtTriArea2D(apex, left, l) >= 0.0f) {
        if (dtVequal(apex, left) || dtTriArea2D(apex, right, l) < 0.0f) {
          dtVcopy(left, l);
          leftRef = next;
          leftIndex = i;
        } else {
          dtVcopy(apex, right);
          apexIndex = rightIndex;
          if (append(apex, rightRef ? 0 : DT_STRAIGHTPATH_END, rightRef) == kDone) return n;
          dtVcopy(left, apex);
          dtVcopy(right, apex);
          leftIndex = rightIndex = apexIndex;
          i = apexIndex;
          continue;
        }
      }
    }
  }
  append(end, DT_STRAIGHTPATH_END, 0);
  return n;
}

}  // namespace engine
