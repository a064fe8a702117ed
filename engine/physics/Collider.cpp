/*
 * Ties a collider to the physics world and answers geometric questions about its footprint.
 * Enabling registers it with the world found at that moment; disabling and destruction leave
 * through _world, and the setters report changes through the same pointer, so all of these do
 * nothing while it is null. GetBounds builds on the pieces the subclass puts out in ComputeShape.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/Archive.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

float YawOf(const Quaternion& rotation) {
  const Vector3 f = rotation * Vector3(0, 0, 1);
  // The squared ground length is tested because atan2 has no useful heading near zero; forward (1,
  // 0, 0) gives a quarter turn.
  if (f.x * f.x + f.z * f.z > 1e-8f) return std::atan2(f.x, f.z);
  // Forward points straight up or down: the right axis still has a heading.
  const Vector3 r = rotation * Vector3(1, 0, 0);
  return std::atan2(-r.z, r.x);
}

bool PieceContains(const ShapePiece& piece, const Vector2& point, float margin) {
  const Vector2 d = point - piece.center;
  if (piece.kind == ShapePiece::Kind::Circle) {
    const float r = piece.radius + margin;
    return d.x * d.x + d.y * d.y <= r * r;
  }
  const float c = std::cos(piece.yaw);
  const float s = std::sin(piece.yaw);
  // The inverse turn: with yaw at 90 degrees, d = (0, -1) becomes lx = 1, lz = 0.
  const float lx = d.x * c - d.y * s;  // into the box's own axes
  const float lz = d.x * s + d.y * c;
  return std::abs(lx) <= piece.halfExtents.x + margin && std::abs(lz) <= piece.halfExtents.y + margin;
}

Collider::~Collider() {
  if (_world) _world->RemoveCollider(this);
}

void Collider::Fields(Archive& a) {
  a.Field("isTrigger", _isTrigger);
  a.Field("center", _center);
}

void Collider::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->AddCollider(this);
}

void Collider::OnDisable() {
  if (_world) _world->RemoveCollider(this);
}

void Collider::SetIsTrigger(bool trigger) {
  if (_isTrigger == trigger) return;
  _isTrigger = trigger;
  Changed();
}

void Collider::SetCenter(const Vector3& center) {
  if (_center == center) return;
  _center = center;
  Changed();
}

int Collider::GetLayer() const { return GetGameObject() ? GetGameObject()->GetLayer() : 0; }

Rigidbody* Collider::GetAttachedRigidbody() const {
  for (Transform* t = GetTransform(); t; t = t->GetParent()) {
    Rigidbody* rb = t->GetGameObject()->GetComponent<Rigidbody>();
    // A disabled body does not end the search, so an enabled one on a parent can still carry the
    // collider.
    if (rb && rb->IsEnabled()) return rb;
  }
  return nullptr;
}

void Collider::Changed() {
  if (_world) _world->ColliderChanged(this);
}

Vector3 Collider::WorldCenter() const { return GetTransform()->TransformPoint(_center); }

// Mirrored transforms have negative scale; the absolute value keeps sizes positive.
Vector3 Collider::WorldScale() const { return glm::abs(GetTransform()->GetLossyScale()); }

Bounds Collider::GetBounds() const {
  ColliderShape shape;
  ComputeShape(shape);
  Bounds b;
  // Inverted infinities let the first piece set the limits in x and z.
  b.min = Vector3(INFINITY, shape.yMin, INFINITY);
  b.max = Vector3(-INFINITY, shape.yMax, -INFINITY);
  for (int i = 0; i < shape.count; ++i) {
    const ShapePiece& p = shape.pieces[i];
    Vector2 lo, hi;
    if (p.kind == ShapePiece::Kind::Circle) {
      lo = p.center - Vector2(p.radius);
      hi = p.center + Vector2(p.radius);
    } else {
      // Half widths of the turned rectangle along the world axes.
      const float c = std::abs(std::cos(p.yaw));
      const float s = std::abs(std::sin(p.yaw));
      // Half sizes (2, 1) turned by 90 degrees give (1, 2).
      const Vector2 h(p.halfExtents.x * c + p.halfExtents.y * s, p.halfExtents.x * s + p.halfExtents.y * c);
      lo = p.center - h;
      hi = p.center + h;
    }
    b.min.x = std::min(b.min.x, lo.x);
    b.min.z = std::min(b.min.z, lo.y);
    b.max.x = std::max(b.max.x, hi.x);
    b.max.z = std::max(b.max.z, hi.y);
  }
  // Without pieces the infinities would remain, so the box shrinks to a point, heights included.
  if (shape.count == 0) b.min = b.max = WorldCenter();
  return b;
}

}  // namespace engine
