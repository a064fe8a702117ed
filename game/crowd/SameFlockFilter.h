#pragma once
// Keeps the context transforms that carry a FlockAgent of the agent's own
// flock, in their order: obstacles and other flocks drop out.

#include "game/crowd/ContextFilter.h"

class SameFlockFilter : public ContextFilter {
 public:
  std::vector<engine::Transform*> Filter(FlockAgent& agent, const std::vector<engine::Transform*>& original) override;
};
