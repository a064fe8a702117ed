#pragma once
// A half-line in world space: an origin and a unit direction. Cameras make
// them from screen points; the game meets them with the ground plane.

#include "engine/core/Math.h"

namespace engine {

struct Ray {
  Vector3 origin{0, 0, 0};
  Vector3 direction{0, 0, 1};

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }

  // Where the ray meets the horizontal plane y = height, in front of its
  // origin. False when it runs parallel to the plane or away from it.
  bool IntersectGround(Vector3& point, float height = 0.0f) const;
};

}  // namespace engine
