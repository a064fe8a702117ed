/*
 * Answers overlap and ray questions about footprints made of circles and turned boxes. Piece
 * against piece is worked out here with plain arithmetic, while fixtures and rays go through Box2D
 * after ToBox2D has turned each piece into a temporary shape. Pieces are already in world
 * coordinates, so their Box2D transform is the identity. A shape without pieces overlaps nothing
 * and is hit by no ray.
 */
#include "engine/physics/ShapeOverlap.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kMinHalfSize = 0.005f;  // Box2D rejects degenerate boxes

// The box's own axes in world (x, z), from its turn about the vertical axis.
void Axes(const ShapePiece& box, Vector2& ax, Vector2& az) {
  // At a yaw of 90 degrees ax is (0, -1) and az is (1, 0), so the box's x side runs along world
  // -z.
  const float c = std::cos(box.yaw);
  const float s = std::sin(box.yaw);
  ax = Vector2(c, -s);
  az = Vector2(s, c);
}

// Clamps the circle's centre to the box in the box's own axes, which gives the nearest point. For
// half extents (2, 1), no yaw and a circle of radius 1 at offset (3, 0), that point is (2, 0) and
// the gap of 1 just touches. A centre inside the box leaves no gap.
bool CircleBox(const ShapePiece& circle, const ShapePiece& box) {
  Vector2 ax, az;
  Axes(box, ax, az);
  const Vector2 d = circle.center - box.center;
  const float lx = std::clamp(glm::dot(d, ax), -box.halfExtents.x, box.halfExtents.x);
  const float lz = std::clamp(glm::dot(d, az), -box.halfExtents.y, box.halfExtents.y);
  const Vector2 nearest = box.center + ax * lx + az * lz;
  const Vector2 gap = circle.center - nearest;
  return glm::dot(gap, gap) <= circle.radius * circle.radius;
}

// Separating axes: the two boxes' own axes.
bool BoxBox(const ShapePiece& a, const ShapePiece& b) {
  Vector2 axes[4];
  Axes(a, axes[0], axes[1]);
  Axes(b, axes[2], axes[3]);
  const Vector2 d = b.center - a.center;
  for (const Vector2& n : axes) {
    // Half the width of each box's shadow on n; one axis on which the centres lie farther apart
    // than both halves proves the boxes separate.
    const float ra = a.halfExtents.x * std::abs(glm::dot(axes[0], n)) + a.halfExtents.y * std::abs(glm::dot(axes[1], n));
    const float rb = b.halfExtents.x * std::abs(glm::dot(axes[2], n)) + b.halfExtents.y * std::abs(glm::dot(axes[3], n));
    if (std::abs(glm::dot(d, n)) > ra + rb) return false;
  }
  return true;
}

}  // namespace

bool ShapeOverlap::Pieces(const ShapePiece& a, const ShapePiece& b) {
  using Kind = ShapePiece::Kind;
  if (a.kind == Kind::Circle && b.kind == Kind::Circle) {
    const Vector2 d = a.center - b.center;
    const float r = a.radius + b.radius;
    return glm::dot(d, d) <= r * r;
  }
  if (a.kind == Kind::Circle) return CircleBox(a, b);
  if (b.kind == Kind::Circle) return CircleBox(b, a);
  return BoxBox(a, b);
}

bool ShapeOverlap::Shapes(const ColliderShape& a, const ColliderShape& b) {
  for (int i = 0; i < a.count; ++i) {
    for (int j = 0; j < b.count; ++j) {
      if (Pieces(a.pieces[i], b.pieces[j])) return true;
    }
  }
  return false;
}

// The result points at the caller's circle or box, so both must outlive its use.
void ShapeOverlap::ToBox2D(const ShapePiece& piece, b2CircleShape& circle, b2PolygonShape& box,
                           const b2Shape*& out) {
  if (piece.kind == ShapePiece::Kind::Circle) {
    circle.m_p.Set(piece.center.x, piece.center.y);
    circle.m_radius = std::max(piece.radius, 0.001f);
    out = &circle;
  } else {
    // The yaw is negated because Box2D turns x towards y, while Axes turns it towards -z for a
    // positive yaw.
    box.SetAsBox(std::max(piece.halfExtents.x, kMinHalfSize), std::max(piece.halfExtents.y, kMinHalfSize),
                 b2Vec2(piece.center.x, piece.center.y), -piece.yaw);
    out = &box;
  }
}

bool ShapeOverlap::ShapeAndFixture(const ColliderShape& shape, b2Fixture* fixture) {
  b2Transform identity;
  identity.SetIdentity();
  const b2Transform& xf = fixture->GetBody()->GetTransform();
  const b2CircleShape* solidCircle =
      fixture->GetType() == b2Shape::e_circle ? static_cast<const b2CircleShape*>(fixture->GetShape()) : nullptr;
  for (int i = 0; i < shape.count; ++i) {
    const ShapePiece& piece = shape.pieces[i];
    if (solidCircle && piece.kind == ShapePiece::Kind::Circle) {
      // Two circles plainly apart (Box2D's box query finds many such) need
      // no distance search; near or touching ones get Box2D's own answer.
      const b2Vec2 c = b2Mul(xf, solidCircle->m_p);
      const float dx = c.x - piece.center.x, dy = c.y - piece.center.y;
      // Uses the same smallest radius as ToBox2D plus a small margin, so this shortcut does not
      // reject a pair that Box2D would count as touching. Two radii of 0.5 reach 1.001.
      const float reach = std::max(piece.radius, 0.001f) + solidCircle->m_radius + 1e-3f;
      if (dx * dx + dy * dy > reach * reach) continue;
    }
    b2CircleShape circle;
    b2PolygonShape box;
    const b2Shape* s = nullptr;
    ToBox2D(shape.pieces[i], circle, box, s);
    if (b2TestOverlap(s, 0, fixture->GetShape(), 0, identity, xf)) return true;
  }
  return false;
}

bool ShapeOverlap::Ray(const ColliderShape& shape, const b2RayCastInput& input, b2RayCastOutput& output) {
  b2Transform identity;
  identity.SetIdentity();
  bool hit = false;
  for (int i = 0; i < shape.count; ++i) {
    b2CircleShape circle;
    b2PolygonShape box;
    const b2Shape* s = nullptr;
    ToBox2D(shape.pieces[i], circle, box, s);
    b2RayCastOutput o;
    // The output is compared only after a first hit has filled it, and it stays untouched on a
    // miss.
    if (s->RayCast(&o, input, identity, 0) && (!hit || o.fraction < output.fraction)) {
      output = o;
      hit = true;
    }
  }
  return hit;
}

}  // namespace engine
