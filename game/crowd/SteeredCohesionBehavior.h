#pragma once
// Cohesion with a smooth turn: the agent's heading eased towards the
// cohesion move by a critically damped spring of agentSmoothTime seconds.
// The spring's state lives on the asset, so every agent that uses the asset
// shares it.

#include "game/crowd/FilteredFlockBehavior.h"

class SteeredCohesionBehavior : public FilteredFlockBehavior {
 public:
  void Fields(engine::Archive& a) override;

  engine::Vector2 CalculateMove(FlockAgent& agent, const std::vector<engine::Transform*>& context,
                                Flock& flock) override;

  engine::Vector2 currentVelocity{0, 0};  // the spring's state (run-time)
  float agentSmoothTime = 0.5f;           // seconds
};
