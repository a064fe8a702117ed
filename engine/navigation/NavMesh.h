#pragma once
// The navigation mesh of the loaded level, and the service that builds it:
// added to the engine by whoever sets up a level (engine.AddSystem(&navMesh)),
// it builds the mesh when a scene with a NavMeshSurface is activated, or when
// Build is called. The ground is the surfaces' colliders; obstacles are the
// other solid colliders without a Rigidbody on the surfaces' obstacle layers.
//
// One NavMesh is current at a time (the last one made); NavMeshAgent and the
// static SamplePosition use it. Each build gets a new generation number, so
// agents notice a rebuild and find their place on the new mesh.

#include <DetourNavMesh.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/physics/ColliderShape.h"

class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

class NavMesh final : public EngineSystem {
 public:
  NavMesh();
  ~NavMesh() override;
  NavMesh(const NavMesh&) = delete;

  static NavMesh* Current();
  // The nearest point of the current mesh within maxDistance of point, in any
  // area; none when there is no such point (or no mesh).
  static std::optional<Vector3> SamplePosition(const Vector3& point, float maxDistance);

  void OnSceneActivated(Scene& scene) override;
  // Builds from every active NavMeshSurface of the loaded scenes; false (with
  // the reason in the log) when there is nothing to walk on.
  bool Build();
  // Builds from prisms given directly (tools, tests).
  bool Build(const NavMeshBuildSettings& settings, const std::vector<ColliderShape>& walkable,
             const std::vector<ColliderShape>& obstacles);
  void Clear();

  bool IsBuilt() const { return _mesh != nullptr; }
  int Generation() const { return _generation; }
  int PolygonCount() const { return _polygons; }
  Bounds GetBounds() const { return _bounds; }
  const NavMeshBuildSettings& Settings() const { return _settings; }

  std::optional<Vector3> Sample(const Vector3& point, float maxDistance) const;

  // --- for agents, tools and debug drawing ---
  dtNavMesh* Detour() const { return _mesh.get(); }
  dtNavMeshQuery* Query() const { return _query.get(); }
  const dtQueryFilter* Filter() const { return _filter.get(); }
  // The polygon nearest to point within the box of halfExtents; 0 if none.
  dtPolyRef FindNearest(const Vector3& point, const Vector3& halfExtents, Vector3& nearest) const;
  // The height of a ground polygon whose corners and detail points all lie
  // at one height (as on most levels' ground): Detour's height of any point
  // inside it. False for sloped, bumpy or unknown polygons.
  bool FlatHeight(dtPolyRef ref, float& height) const {
    if (!_mesh) return false;
    const unsigned int tile = _mesh->decodePolyIdTile(ref);
    const unsigned int poly = _mesh->decodePolyIdPoly(ref);
    if (tile >= _flat.size() || poly >= _flat[tile].size() || std::isnan(_flat[tile][poly])) return false;
    height = _flat[tile][poly];
    return true;
  }

 private:
  struct QueryDeleter {
    void operator()(dtNavMeshQuery* query) const;
  };
  void FindFlatPolygons();

  NavMeshPtr _mesh;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> _query;
  std::unique_ptr<dtQueryFilter> _filter;
  NavMeshBuildSettings _settings;
  Bounds _bounds;
  int _polygons = 0;
  int _generation = 0;
  // Per tile and polygon: the one height of a flat ground polygon, else NaN.
  std::vector<std::vector<float>> _flat;
};

}  // namespace engine
