#include "engine/render/Ray.h"

#include <cmath>

namespace engine {

bool Ray::IntersectGround(Vector3& point, float height) const {
  if (std::abs(direction.y) < 1e-7f) return false;
  const float t = (height - origin.y) / direction.y;
  if (t < 0) return false;
  point = GetPoint(t);
  point.y = height;  // exactly on the plane, whatever the rounding
  return true;
}

}  // namespace engine
