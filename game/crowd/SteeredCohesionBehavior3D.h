#pragma once
// Cohesion with a smooth turn: the agent's forward eased by a critically
// damped spring of agentSmoothTime seconds towards (mean X - X, -Y, mean Z -
// Z), which also brings the agent back to the ground. The spring's state
// lives on the asset, shared by every agent that uses it.

#include "game/crowd/FilteredFlockBehavior3D.h"

class SteeredCohesionBehavior3D : public FilteredFlockBehavior3D {
 public:
  void Fields(engine::Archive& a) override;

  engine::Vector3 CalculateMove(FlockAgent3D& agent, const std::vector<engine::Transform*>& context,
                                Flock3D& flock) override;

  engine::Vector3 currentVelocity{0, 0, 0};  // the spring's state (run-time)
  float agentSmoothTime = 0.5f;              // seconds
};
