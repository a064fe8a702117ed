#pragma once
// One place where a ray enters a collider.

#include "engine/core/Math.h"

namespace engine {

class Collider;

struct RaycastHit {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};  // on the ground plane (y = 0), pointing out of the shape
  float distance = 0;       // from the ray's origin, along the ray
  Collider* collider = nullptr;
};

}  // namespace engine
