#pragma once
// The manager of a 3D flock: before its first frame it spawns startingCount
// agents from its template, scattered over a disc of the ground around
// itself (wider the more agents there are); every frame it gathers each
// agent's context (the colliders within neighborRadius in 3D, the agent's
// own left out, at most 2 x startingCount of them), asks its behaviour for a
// move, multiplies it by driveFactor, limits it to maxSpeed and moves the
// agent, which faces along the move (or world forward when there is none).
// Distances are world units, speeds world units per second.

#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/crowd/FlockBehavior3D.h"

namespace engine {
class Collider;
}
class FlockAgent3D;

class Flock3D : public engine::Component {
 public:
  static constexpr float AgentDensity = 0.08f;  // spawn spread per agent

  void Fields(engine::Archive& a) override;
  void Start() override;
  void Update() override;

  float SquareAvoidanceRadius() const { return squareAvoidanceRadius; }
  // The transforms of the colliders within neighborRadius of the agent, its own left out.
  std::vector<engine::Transform*> GetNearbyObjects(FlockAgent3D& agent);

  engine::AssetRef<engine::Template> agentPrefab;
  std::vector<engine::Ref<FlockAgent3D>> agents;  // spawn order
  engine::AssetRef<FlockBehavior3D> behavior;
  engine::Ref<engine::Transform> Target;  // what FollowTargetBehavior3D heads for
  int startingCount = 250;
  float driveFactor = 10;
  float maxSpeed = 5;
  float neighborRadius = 1.5f;
  float avoidanceRadiusMultiplier = 0.5f;  // of neighborRadius
  float squareMaxSpeed = 0;
  float squareNeighborRadius = 0;

 private:
  float squareAvoidanceRadius = 0;
  // The overlap query's reused result buffer: 2 x startingCount entries.
  std::vector<engine::Collider*> _colliders;
  size_t _colliderCapacity = 0;
};
