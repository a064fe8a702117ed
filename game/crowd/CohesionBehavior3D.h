#pragma once
// Heads for the kept neighbours' mean position, in all three axes; zero
// with no context or nothing kept.

#include "game/crowd/FilteredFlockBehavior3D.h"

class CohesionBehavior3D : public FilteredFlockBehavior3D {
 public:
  engine::Vector3 CalculateMove(FlockAgent3D& agent, const std::vector<engine::Transform*>& context,
                                Flock3D& flock) override;
};
