#pragma once
// What a collider is on the ground plane: up to three footprint pieces
// (circles and boxes in world X-Z) standing upright between two heights.
// Every collider is such a vertical prism; two colliders touch when their
// footprints overlap and their height ranges overlap.
//
// Angles are turns about the world's vertical axis in radians, with the
// engine's convention: a turn by a maps +X to (cos a, 0, -sin a) and +Z to
// (sin a, 0, cos a).

#include "engine/core/Math.h"

namespace engine {

struct ShapePiece {
  enum class Kind : uint8_t { Circle, Box };
  Kind kind = Kind::Circle;
  Vector2 center{0, 0};       // world (x, z)
  float radius = 0;           // circles
  Vector2 halfExtents{0, 0};  // boxes: half sizes along their own x and z
  float yaw = 0;              // boxes: their turn about the vertical axis
};

struct ColliderShape {
  static constexpr int kMaxPieces = 3;
  ShapePiece pieces[kMaxPieces];
  int count = 0;
  float yMin = 0;  // world heights of the prism's bottom and top
  float yMax = 0;

  void Add(const ShapePiece& piece) {
    if (count < kMaxPieces) pieces[count++] = piece;
  }
};

// World-axis box around a collider (or anything else), in world units.
struct Bounds {
  Vector3 min{0, 0, 0};
  Vector3 max{0, 0, 0};
  Vector3 Center() const { return (min + max) * 0.5f; }
  Vector3 Size() const { return max - min; }
  bool Contains(const Vector3& p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
  }
};

// Whether the ground point (x, z) lies in the piece grown by margin on every side.
bool PieceContains(const ShapePiece& piece, const Vector2& point, float margin = 0);

// The turn about the vertical axis of a rotation (its tilt is dropped).
float YawOf(const Quaternion& rotation);

}  // namespace engine
