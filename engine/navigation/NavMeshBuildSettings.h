#pragma once
// How a navigation mesh is built: the agent it is made for (the walkable
// area keeps `agentRadius` away from obstacles and edges, needs `agentHeight`
// of headroom, and steps up at most `maxClimb`) and the voxel grid of the
// build (cellSize across, cellHeight up; finer is more exact and slower).
// World units throughout.

namespace engine {

class Archive;

struct NavMeshBuildSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float maxClimb = 0.4f;
  float cellSize = 0.25f;
  float cellHeight = 0.1f;
  // Walkable islands smaller than this (square units) are dropped.
  float minRegionArea = 2.0f;

  void Fields(Archive& archive);
};

}  // namespace engine
