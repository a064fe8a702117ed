#pragma once
// Keeps agents inside a circle: nothing while an agent is within 90 % of
// radius from center, then the way back to the centre, growing with the
// square of how far out the agent is (the full offset at the rim).

#include "game/crowd/FlockBehavior.h"

class StayInRadiusBehavior : public FlockBehavior {
 public:
  void Fields(engine::Archive& a) override;
  void OnValidate(engine::AssetContext& context) override;

  engine::Vector2 CalculateMove(FlockAgent& agent, const std::vector<engine::Transform*>& context,
                                Flock& flock) override;

  engine::Vector2 center{0, 0};  // on the ground plane: world (x, z)
  float radius = 15;
};
