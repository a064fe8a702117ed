#pragma once
// Narrows a 3D agent's context for a behaviour (a configuration asset):
// returns a new list of the transforms it keeps, in their order.

#include <vector>

#include "engine/assets/Asset.h"

namespace engine {
class Transform;
}
class FlockAgent3D;

class ContextFilter3D : public engine::Asset {
 public:
  virtual std::vector<engine::Transform*> Filter(FlockAgent3D& agent,
                                                 const std::vector<engine::Transform*>& original) = 0;
};
