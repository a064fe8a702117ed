#pragma once
// Overlap and ray tests between footprints on the ground plane: the pieces
// of ColliderShape against each other, against Box2D fixtures (the solid
// colliders), and against rays. Heights are not looked at here; callers test
// height ranges first. Touching edges count as overlapping.

#include <box2d/box2d.h>

#include "engine/physics/ColliderShape.h"

namespace engine {

class ShapeOverlap {
 public:
  static bool Pieces(const ShapePiece& a, const ShapePiece& b);
  // Any piece of a against any piece of b.
  static bool Shapes(const ColliderShape& a, const ColliderShape& b);
  static bool ShapeAndFixture(const ColliderShape& shape, b2Fixture* fixture);
  // The ray from p1 towards p2 (Box2D's input: fraction of that segment)
  // entering the shape: the nearest entry over its pieces. False when it
  // misses or starts inside.
  static bool Ray(const ColliderShape& shape, const b2RayCastInput& input, b2RayCastOutput& output);
  // The piece as a Box2D shape in world coordinates.
  static void ToBox2D(const ShapePiece& piece, b2CircleShape& circle, b2PolygonShape& box, const b2Shape*& out);
};

}  // namespace engine
