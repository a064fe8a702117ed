#pragma once
// The manager of a flat flock: before its first frame it spawns
// startingCount agents from its template, scattered over a disc around
// itself (wider the more agents there are); every frame it gathers each
// agent's context (the colliders within neighborRadius, the agent's own left
// out), asks its behaviour for a move, multiplies it by driveFactor, limits
// it to maxSpeed and moves the agent, which turns to head along the move.
//
// The flat flock steers on the ground plane through the engine's physics:
// see FlockMath. Distances are world units, speeds world units per second.

#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/crowd/FlockBehavior.h"

namespace engine {
class Collider;
}
class FlockAgent;

class Flock : public engine::Component {
 public:
  static constexpr float AgentDensity = 0.08f;  // spawn spread per agent

  void Fields(engine::Archive& a) override;
  void Start() override;
  void Update() override;

  float SquareAvoidanceRadius() const { return squareAvoidanceRadius; }
  // The transforms of the colliders within neighborRadius of the agent, its own left out.
  std::vector<engine::Transform*> GetNearbyObjects(FlockAgent& agent);

  engine::AssetRef<engine::Template> agentPrefab;
  std::vector<engine::Ref<FlockAgent>> agents;  // spawn order
  engine::AssetRef<FlockBehavior> behavior;
  int startingCount = 250;
  float driveFactor = 10;
  float maxSpeed = 5;
  float neighborRadius = 1.5f;
  float avoidanceRadiusMultiplier = 0.5f;  // of neighborRadius
  float squareMaxSpeed = 0;
  float squareNeighborRadius = 0;

 private:
  float squareAvoidanceRadius = 0;
  std::vector<engine::Collider*> _nearby;
};
