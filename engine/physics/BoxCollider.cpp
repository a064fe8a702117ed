/*
 * Turns a box's size and its object's transform into one upright rectangular prism, and raises
 * negative sizes to zero both on loading and on setting.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Archive.h"
#include "engine/core/Transform.h"

namespace engine {

void BoxCollider::Fields(Archive& a) {
  Collider::Fields(a);
  a.Field("size", _size);
  if (a.IsLoading() && (_size.x < 0 || _size.y < 0 || _size.z < 0)) {
    a.Error(a.FieldPath("size"), "sizes must not be negative");
    _size = glm::max(_size, Vector3(0));
  }
}

void BoxCollider::SetSize(const Vector3& size) {
  const Vector3 s = glm::max(size, Vector3(0));
  if (s == _size) return;
  _size = s;
  Changed();
}

void BoxCollider::ComputeShape(ColliderShape& out) const {
  const Vector3 c = WorldCenter();
  // Only the yaw reaches the shape, so a tilted box stays upright. Size (2, 1, 4) at scale 1 gives
  // footprint halves 1 x 2 and a height range of centre ± 0.5.
  const Vector3 half = _size * WorldScale() * 0.5f;
  out.count = 0;
  ShapePiece p;
  p.kind = ShapePiece::Kind::Box;
  p.center = Vector2(c.x, c.z);
  p.halfExtents = Vector2(half.x, half.z);
  p.yaw = YawOf(GetTransform()->GetRotation());
  out.Add(p);
  out.yMin = c.y - half.y;
  out.yMax = c.y + half.y;
}

}  // namespace engine
