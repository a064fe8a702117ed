#pragma once
// Blends 3D behaviours on the ground plane: for each behaviour whose move
// times its weight is not negligible (squared length at least 1e-10), the X
// and Z of the move times the weight squared are added; nothing caps them,
// and Y stays 0. behaviors and weights go in pairs: lists of unequal length
// are a data fault, logged as "Data mismatch in <asset>", and the composite
// then moves nothing.

#include <vector>

#include "game/crowd/CompositeBehaviorBase.h"
#include "game/crowd/FlockBehavior3D.h"

class CompositeBehavior3D : public CompositeBehaviorBase<FlockBehavior3D> {
 public:
  engine::Vector3 CalculateMove(FlockAgent3D& agent, const std::vector<engine::Transform*>& context,
                                Flock3D& flock) override;
};
