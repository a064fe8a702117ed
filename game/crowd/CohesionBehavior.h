#pragma once
// Heads for the neighbours' middle: the sum of the kept positions over the
// size of the whole context, minus the agent's position; zero with no context.

#include "game/crowd/FilteredFlockBehavior.h"

class CohesionBehavior : public FilteredFlockBehavior {
 public:
  engine::Vector2 CalculateMove(FlockAgent& agent, const std::vector<engine::Transform*>& context,
                                Flock& flock) override;
};
