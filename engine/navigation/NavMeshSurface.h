#pragma once
// Marks the ground of a level for the navigation mesh: the colliders on this
// object and its children are walkable (their tops), and every other solid,
// static collider on one of `obstacleLayers` blocks the mesh. The mesh is
// built when the surface's scene is activated, if a NavMesh system has been
// added to the engine, or by NavMesh::Build.
//
// Content: { "$type": "NavMeshSurface", "obstacleLayers": 128,
//            "settings": { "agentRadius": 0.5, "cellSize": 0.25 } }

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Archive.h"  // after Component: it needs GameObject complete
#include "engine/navigation/NavMeshBuildSettings.h"

namespace engine {

class NavMeshSurface final : public Component {
 public:
  void Fields(Archive& archive) override {
    archive.Field("obstacleLayers", _obstacleLayers);
    archive.Field("settings", _settings);
  }

  uint32_t GetObstacleLayers() const { return _obstacleLayers; }
  void SetObstacleLayers(uint32_t mask) { _obstacleLayers = mask; }
  const NavMeshBuildSettings& Settings() const { return _settings; }
  NavMeshBuildSettings& Settings() { return _settings; }

 private:
  uint32_t _obstacleLayers = 0xffffffffu;
  NavMeshBuildSettings _settings;
};

}  // namespace engine
