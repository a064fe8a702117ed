#pragma once
// A steering behaviour of the flat flock kit (a configuration asset): given
// an agent and its context (the transforms of the colliders near it), the
// 2D move it wants, in world units per second before the flock's drive
// factor. Behaviours combine through CompositeBehavior.
//
// The flat flavour steers on the ground plane (see FlockMath): 2D (x, y) is
// world (x, z), and an agent's heading is its forward on the ground.

#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"

namespace engine {
class Transform;
}
class Flock;
class FlockAgent;

class FlockBehavior : public engine::Asset {
 public:
  virtual engine::Vector2 CalculateMove(FlockAgent& agent, const std::vector<engine::Transform*>& context,
                                        Flock& flock) = 0;
};
