/*
 * Reduces a capsule to flat pieces over one height range: a single circle when it stands or is too
 * short to have a straight part, else a strip with a circle at each end. The setters clamp first
 * and call Changed only when the value really differs.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

void CapsuleCollider::Fields(Archive& a) {
  Collider::Fields(a);
  a.Field("radius", _radius).Min(0.0f);
  a.Field("height", _height).Min(0.0f);
  a.Field("direction", _direction);
  // Without this reset ComputeShape would treat an unknown direction as Z, since it tests only for
  // Y and X.
  if (a.IsLoading() && (static_cast<int>(_direction) < 0 || static_cast<int>(_direction) > 2)) {
    a.Error(a.FieldPath("direction"), "must be X, Y or Z");
    _direction = CapsuleDirection::Y;
  }
}

void CapsuleCollider::SetRadius(float radius) {
  radius = std::max(radius, 0.0f);
  if (radius == _radius) return;
  _radius = radius;
  Changed();
}

void CapsuleCollider::SetHeight(float height) {
  height = std::max(height, 0.0f);
  if (height == _height) return;
  _height = height;
  Changed();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
  if (direction == _direction) return;
  _direction = direction;
  Changed();
}

void CapsuleCollider::ComputeShape(ColliderShape& out) const {
  const Vector3 c = WorldCenter();
  const Vector3 s = WorldScale();
  out.count = 0;
  ShapePiece circle;
  circle.kind = ShapePiece::Kind::Circle;
  circle.center = Vector2(c.x, c.z);

  if (_direction == CapsuleDirection::Y) {
    const float r = _radius * std::max(s.x, s.z);
    // Never less than the radius: radius 0.5 with height 0.6 gives 0.5, a ball.
    const float half = std::max(_height * s.y * 0.5f, r);
    circle.radius = r;
    out.Add(circle);
    out.yMin = c.y - half;
    out.yMax = c.y + half;
    return;
  }

  // Lying down: a strip between two round ends along the turned axis.
  const bool alongX = _direction == CapsuleDirection::X;
  const float r = _radius * (alongX ? std::max(s.y, s.z) : std::max(s.x, s.y));
  const float length = _height * (alongX ? s.x : s.z);
  // The straight part excludes the round ends: length 2 with radius 0.5 leaves a half of 0.5, so
  // strip and ends together span 2 again.
  const float half = std::max(length * 0.5f - r, 0.0f);
  const float yaw = YawOf(GetTransform()->GetRotation());
  // The object's X or Z axis on the ground as (x, z); at a yaw of 90 degrees X points to (0, -1).
  const Vector2 axis = alongX ? Vector2(std::cos(yaw), -std::sin(yaw)) : Vector2(std::sin(yaw), std::cos(yaw));
  out.yMin = c.y - r;
  out.yMax = c.y + r;
  circle.radius = r;
  if (half < 1e-4f) {
    out.Add(circle);
    return;
  }
  ShapePiece strip;
  strip.kind = ShapePiece::Kind::Box;
  strip.center = circle.center;
  strip.halfExtents = alongX ? Vector2(half, r) : Vector2(r, half);
  strip.yaw = yaw;
  out.Add(strip);
  ShapePiece end = circle;
  end.center = circle.center + axis * half;
  out.Add(end);
  end.center = circle.center - axis * half;
  out.Add(end);
}

}  // namespace engine
