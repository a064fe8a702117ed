#pragma once
// Keeps the context transforms that carry a FlockAgent3D of the agent's own
// flock, in their order: obstacles and other flocks drop out.

#include "game/crowd/ContextFilter3D.h"

class SameFlockFilter3D : public ContextFilter3D {
 public:
  std::vector<engine::Transform*> Filter(FlockAgent3D& agent,
                                         const std::vector<engine::Transform*>& original) override;
};
