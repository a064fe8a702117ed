#pragma once
// A steering behaviour of the 3D flock kit (a configuration asset): given an
// agent and its context (the transforms of the colliders near it), the move
// it wants, in world units per second before the flock's drive factor. Most
// 3D behaviours work in the ground plane (X-Z) and leave Y at 0.

#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"

namespace engine {
class Transform;
}
class Flock3D;
class FlockAgent3D;

class FlockBehavior3D : public engine::Asset {
 public:
  virtual engine::Vector3 CalculateMove(FlockAgent3D& agent, const std::vector<engine::Transform*>& context,
                                        Flock3D& flock) = 0;
};
