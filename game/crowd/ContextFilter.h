#pragma once
// Narrows a flat agent's context for a behaviour (a configuration asset):
// returns a new list of the transforms it keeps, in their order.

#include <vector>

#include "engine/assets/Asset.h"

namespace engine {
class Transform;
}
class FlockAgent;

class ContextFilter : public engine::Asset {
 public:
  virtual std::vector<engine::Transform*> Filter(FlockAgent& agent,
                                                 const std::vector<engine::Transform*>& original) = 0;
};
