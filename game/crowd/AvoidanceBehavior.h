#pragma once
// Steps away from the kept neighbours closer than the flock's avoidance
// radius: the mean of (agent - neighbour) over them; zero when none is that
// close or the context is empty.

#include "game/crowd/FilteredFlockBehavior.h"

class AvoidanceBehavior : public FilteredFlockBehavior {
 public:
  engine::Vector2 CalculateMove(FlockAgent& agent, const std::vector<engine::Transform*>& context,
                                Flock& flock) override;
};
