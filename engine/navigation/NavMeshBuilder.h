#pragma once
// Builds a Detour navigation mesh from upright prisms (ColliderShape):
// walkable ones give floor at their tops, obstacle ones block the columns
// they stand in, from their bottom to their top. Prisms are voxelised column
// by column (no triangles: a prism is solid all through, so nothing is
// walkable inside an obstacle), then Recast filters, erodes by the agent's
// radius, builds regions, contours and polygons, and Detour packs one tile.

#include <memory>
#include <string>
#include <vector>

#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/physics/ColliderShape.h"

class dtNavMesh;

namespace engine {

struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

class NavMeshBuilder {
 public:
  struct Result {
    NavMeshPtr mesh;
    int polygons = 0;
    Bounds bounds;
    std::string error;  // empty on success
  };

  static Result Build(const NavMeshBuildSettings& settings, const std::vector<ColliderShape>& walkable,
                      const std::vector<ColliderShape>& obstacles);
};

}  // namespace engine
