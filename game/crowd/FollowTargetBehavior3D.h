#pragma once
// Heads for the flock's Target: the target's position minus the agent's,
// whenever the agent has company (a non-empty context); zero alone or with
// no target. Its filter is not consulted.

#include "game/crowd/FilteredFlockBehavior3D.h"

class FollowTargetBehavior3D : public FilteredFlockBehavior3D {
 public:
  engine::Vector3 CalculateMove(FlockAgent3D& agent, const std::vector<engine::Transform*>& context,
                                Flock3D& flock) override;
};
