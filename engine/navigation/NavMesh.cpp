/*
 * Builds a Detour navigation mesh from scene colliders or given shapes and answers nearest-point
 * queries on it. Activating a scene leads to the collecting Build, which sorts colliders into
 * ground and obstacles and hands them to the second Build; that one swaps in the mesh and its
 * query together. Both a swap and a Clear raise the generation number, by which holders of polygon
 * references see that theirs are out of date. The static functions go through the instance made
 * last.
 */
#include "engine/navigation/NavMesh.h"

#include <DetourNavMeshQuery.h>

#include <chrono>
#include <cmath>
#include <bit>
#include <cstdint>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {
// Not owned. The newest instance takes it over, and a destroyed instance clears it only if it
// still points there, so deleting an older mesh leaves the newer one current.
NavMesh* g_current = nullptr;
bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
constexpr int kQueryNodes = 4096;  // A* node pool: paths across a whole arena
}  // namespace

void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }

NavMesh::NavMesh() : _filter(std::make_unique<dtQueryFilter>()) { g_current = this; }

NavMesh::~NavMesh() {
  if (Engine* e = Engine::Current()) e->RemoveSystem(this);
  if (g_current == this) g_current = nullptr;
}

NavMesh* NavMesh::Current() { return g_current; }

std::optional<Vector3> NavMesh::SamplePosition(const Vector3& point, float maxDistance) {
  return g_current ? g_current->Sample(point, maxDistance) : std::nullopt;
}

void NavMesh::OnSceneActivated(Scene& scene) {
  for (GameObject* root : scene.GetRootGameObjects()) {
    // One surface anywhere is enough: Build gathers the surfaces of the other roots itself, so
    // going on would only build again.
    if (!root->GetComponentsInChildren<NavMeshSurface>().empty()) {
      Build();
      return;
    }
  }
}

bool NavMesh::Build() {
  Engine* e = Engine::Current();
  const std::vector<NavMeshSurface*> surfaces = e ? e->FindObjectsOfType<NavMeshSurface>() : std::vector<NavMeshSurface*>{};
  if (surfaces.empty()) {
    Log::Error("navigation mesh not built: no active NavMeshSurface marks the ground of the loaded scenes");
    Clear();
    return false;
  }
  // The first surface found decides the settings for the whole mesh, while the obstacle layers of
  // all surfaces are combined below.
  const NavMeshBuildSettings settings = surfaces.front()->Settings();
  uint32_t obstacleLayers = 0;
  std::vector<ColliderShape> walkable;
  std::unordered_set<const Collider*> ground;
  for (NavMeshSurface* surface : surfaces) {
    obstacleLayers |= surface->GetObstacleLayers();
    for (Collider* c : surface->GetGameObject()->GetComponentsInChildren<Collider>()) {
      if (!c->IsEnabled()) continue;
      walkable.emplace_back();
      c->ComputeShape(walkable.back());
      // Remembered so that the obstacle pass below does not take the floor for an obstacle when
      // its layer is in the mask.
      ground.insert(c);
    }
  }
  std::vector<ColliderShape> obstacles;
  for (Collider* c : e->FindObjectsOfType<Collider>()) {
    // The mask has one bit per layer: a collider on layer 3 counts only if bit 3 (value 8) is set.
    if (ground.count(c) || c->IsTrigger() || !(obstacleLayers & (1u << c->GetLayer()))) continue;
    // Whatever moves (bodies, agents) is not part of the level's layout.
    if (c->GetAttachedRigidbody() || c->GetComponent<NavMeshAgent>()) continue;
    obstacles.emplace_back();
    c->ComputeShape(obstacles.back());
  }
  return Build(settings, walkable, obstacles);
}

bool NavMesh::Build(const NavMeshBuildSettings& settings, const std::vector<ColliderShape>& walkable,
                    const std::vector<ColliderShape>& obstacles) {
  const auto start = std::chrono::steady_clock::now();
  NavMeshBuilder::Result r = NavMeshBuilder::Build(settings, walkable, obstacles);
  // A failed build also drops the previous mesh, so nobody keeps walking on a layout that no
  // longer matches the level.
  if (!r.mesh) {
    Log::Error("navigation mesh not built: " + r.error);
    Clear();
    return false;
  }
  // Kept local until init succeeds, so the members change only once both mesh and query are ready.
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
  if (!query || dtStatusFailed(query->init(r.mesh.get(), kQueryNodes))) {
    Log::Error("navigation mesh not built: out of memory for its queries");
    Clear();
    return false;
  }
  _query = std::move(query);  // the old query goes before the mesh it points into
  _mesh = std::move(r.mesh);
  _settings = settings;
  _bounds = r.bounds;
  _polygons = r.polygons;
  // Raised for each new mesh, since polygon references and cached points from the old one mean
  // nothing on it.
  ++_generation;
  FindFlatPolygons();
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  Log::Info("navigation mesh built: " + std::to_string(_polygons) + " polygons from " +
            std::to_string(walkable.size()) + " ground and " + std::to_string(obstacles.size()) +
            " obstacle colliders in " + std::to_string(static_cast<int>(ms + 0.5)) + " ms");
  return true;
}

void NavMesh::Clear() {
  // With nothing built the generation stays as it is, so repeated calls are harmless.
  if (!_mesh) return;
  // The query points into the mesh, so it must go first.
  _query.reset();
  _mesh.reset();
  _flat.clear();
  _polygons = 0;
  _bounds = Bounds{};
  ++_generation;
}

void NavMesh::FindFlatPolygons() {
  // Flat means every height bit for bit the same (and not -0): Detour then
  // interpolates that height exactly, whichever detail triangle or edge it uses.
  const dtNavMesh& mesh = *_mesh;
  // One list per tile slot, replacing the old mesh's heights. Unused slots stay empty, which
  // FlatHeight's size check reports as not flat.
  _flat.assign(static_cast<size_t>(mesh.getMaxTiles()), {});
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    if (!tile || !tile->header) continue;
    const int count = tile->header->polyCount;
    std::vector<float>& heights = _flat[static_cast<size_t>(t)];
    // NaN marks a polygon as not flat until proven otherwise; FlatHeight then returns false and
    // the caller has to ask Detour for the height.
    heights.assign(static_cast<size_t>(count), std::nanf(""));
    for (int p = 0; p < count; ++p) {
      const dtPoly& poly = tile->polys[p];
      if (poly.getType() != DT_POLYTYPE_GROUND || poly.vertCount == 0) continue;
      // Vertices are x, y, z triples, so the height of vertex 5 is at index 5 * 3 + 1 = 16.
      const float y = tile->verts[poly.verts[0] * 3 + 1];
      bool flat = !(y == 0.0f && std::signbit(y));
      for (int i = 1; flat && i < poly.vertCount; ++i) flat = SameBits(tile->verts[poly.verts[i] * 3 + 1], y);
      const dtPolyDetail& detail = tile->detailMeshes[p];
      // Detail vertices are stored apart from the polygon's corners and can rise or dip between
      // them, so level corners alone do not prove the polygon flat.
      for (int i = 0; flat && i < detail.vertCount; ++i) {
        flat = SameBits(tile->detailVerts[(detail.vertBase + i) * 3 + 1], y);
      }
      if (flat) heights[static_cast<size_t>(p)] = y;
    }
  }
}

dtPolyRef NavMesh::FindNearest(const Vector3& point, const Vector3& halfExtents, Vector3& nearest) const {
  if (!_query) return 0;
  dtPolyRef ref = 0;
  float at[3];
  // Detour can succeed and still find no polygon in the box, leaving ref at 0, so both are tested.
  // On failure nearest is left untouched.
  if (dtStatusFailed(_query->findNearestPoly(&point.x, &halfExtents.x, _filter.get(), &ref, at)) || !ref) return 0;
  nearest = Vector3(at[0], at[1], at[2]);
  return ref;
}

std::optional<Vector3> NavMesh::Sample(const Vector3& point, float maxDistance) const {
  // Written as a negation so that a NaN distance is refused as well as a negative one.
  if (!_query || !(maxDistance >= 0)) return std::nullopt;
  Vector3 nearest;
  // Keeps the search box from having no size when maxDistance is 0. The distance check below still
  // uses the caller's value: with maxDistance 2, a point 1.5 away in both x and z is inside the
  // box but about 2.12 away, so it is rejected.
  const float reach = std::max(maxDistance, 1e-3f);
  if (!FindNearest(point, Vector3(reach), nearest)) return std::nullopt;
  // The search box is square; the answer must lie within the sphere.
  if (glm::length(nearest - point) > maxDistance + 1e-4f) return std::nullopt;
  return nearest;
}

}  // namespace engine
