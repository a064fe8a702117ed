/*
 * Turns the radius, world centre and scale into one circle piece with a height range.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/core/Archive.h"

namespace engine {

void SphereCollider::Fields(Archive& a) {
  Collider::Fields(a);
  a.Field("radius", _radius).Min(0.0f);
}

void SphereCollider::SetRadius(float radius) {
  radius = std::max(radius, 0.0f);
  if (radius == _radius) return;
  _radius = radius;
  Changed();
}

float SphereCollider::GetWorldRadius() const {
  const Vector3 s = WorldScale();
  // A radius of 0.5 under scale (1, 3, 2) gives 1.5.
  return _radius * std::max({s.x, s.y, s.z});
}

void SphereCollider::ComputeShape(ColliderShape& out) const {
  const Vector3 c = WorldCenter();
  const float r = GetWorldRadius();
  // Empties a shape that the caller may be reusing, so the circle is its only piece.
  out.count = 0;
  ShapePiece p;
  p.kind = ShapePiece::Kind::Circle;
  p.center = Vector2(c.x, c.z);
  p.radius = r;
  out.Add(p);
  out.yMin = c.y - r;
  out.yMax = c.y + r;
}

}  // namespace engine
