#pragma once
// Blends flat behaviours: each behaviour's move times its weight, capped at
// the weight's length (a behaviour never pulls harder than its weight), and
// the capped moves summed. Moves too small to matter (squared length below
// 1e-10) are left out. behaviors and weights go in pairs: lists of unequal
// length are a data fault, logged as "Data mismatch in <asset>", and the
// composite then moves nothing.

#include <vector>

#include "game/crowd/CompositeBehaviorBase.h"
#include "game/crowd/FlockBehavior.h"

class CompositeBehavior : public CompositeBehaviorBase<FlockBehavior> {
 public:
  engine::Vector2 CalculateMove(FlockAgent& agent, const std::vector<engine::Transform*>& context,
                                Flock& flock) override;
};
