#pragma once
// Steps away from the kept neighbours closer (in 3D) than the flock's
// avoidance radius: the mean of (agent - neighbour) on the ground plane
// (Y = 0); zero when none is that close, or with no context or nothing kept.

#include "game/crowd/FilteredFlockBehavior3D.h"

class AvoidanceBehavior3D : public FilteredFlockBehavior3D {
 public:
  engine::Vector3 CalculateMove(FlockAgent3D& agent, const std::vector<engine::Transform*>& context,
                                Flock3D& flock) override;
};
