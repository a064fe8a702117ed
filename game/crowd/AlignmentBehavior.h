#pragma once
// Heads the way the neighbours head: the sum of the kept neighbours'
// headings over the size of the whole context (so a filter that keeps few
// neighbours weakens the pull); the agent's own heading with no context.

#include "game/crowd/FilteredFlockBehavior.h"

class AlignmentBehavior : public FilteredFlockBehavior {
 public:
  engine::Vector2 CalculateMove(FlockAgent& agent, const std::vector<engine::Transform*>& context,
                                Flock& flock) override;
};
