/*
 * Binds the build settings to an archive by name; the lower bounds of cellSize and cellHeight stay
 * above zero because the builder divides by them.
 */
#include "engine/navigation/NavMeshBuildSettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Archive.h"

namespace engine {

void NavMeshBuildSettings::Fields(Archive& a) {
  a.Field("agentRadius", agentRadius).Range(0.0f, 50.0f);
  a.Field("agentHeight", agentHeight).Range(0.01f, 100.0f);
  a.Field("maxClimb", maxClimb).Range(0.0f, 100.0f);
  a.Field("cellSize", cellSize).Range(0.05f, 10.0f);
  a.Field("cellHeight", cellHeight).Range(0.01f, 10.0f);
  a.Field("minRegionArea", minRegionArea).Range(0.0f, 10000.0f);
}

}  // namespace engine
