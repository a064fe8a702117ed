#pragma once
// Heads the way the neighbours head: the mean of the kept neighbours'
// forward directions on the ground plane (Y = 0); zero with no context or
// nothing kept.

#include "game/crowd/FilteredFlockBehavior3D.h"

class AlignmentBehavior3D : public FilteredFlockBehavior3D {
 public:
  engine::Vector3 CalculateMove(FlockAgent3D& agent, const std::vector<engine::Transform*>& context,
                                Flock3D& flock) override;
};
