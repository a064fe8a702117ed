#pragma once
// Small geometry shared by the crowd's movers: the field-of-view test, facing
// a direction, and moving between the flat flock's plane and the world.
//
// The flat flavour of the flock behaviours steers on the ground plane that
// the engine's physics uses: its 2D point (x, y) is the world point (x, 0, y),
// and an agent's 2D heading is its forward direction laid on the ground.

#include "engine/core/Math.h"

namespace engine {
class Transform;
}

class FlockMath {
 public:
  // The angle in degrees between a unit's forward and the direction towards
  // offset (a position minus the unit's). The cosine is clamped to -1..1 so
  // rounding never makes it undefined; when the product of the two lengths is
  // below 1e-15 the angle is 0.
  static float ViewAngle(const engine::Vector3& forward, const engine::Vector3& offset);
  // The position at offset is in view when that angle is at most fovAngle.
  static bool IsInView(const engine::Vector3& forward, const engine::Vector3& offset, float fovAngle) {
    return ViewAngle(forward, offset) <= fovAngle;
  }

  // The same test as a bound on the cosine, for hot loops: the least
  // cosine c of -1..1 whose angle, computed as ViewAngle does, is at most
  // fovAngle (above 1 when none is). IsInViewCosine then gives exactly
  // IsInView's answer without an arccosine per test.
  static float MinViewCosine(float fovAngle);
  static bool IsInViewCosine(const engine::Vector3& forward, const engine::Vector3& offset, float minCosine) {
    const float lengths = glm::length(forward) * glm::length(offset);
    if (lengths < 1e-15f) return minCosine <= 1;  // angle 0
    return glm::clamp(glm::dot(forward, offset) / lengths, -1.0f, 1.0f) >= minCosine;
  }

  // The rotation whose forward is direction (its up as near world up as it
  // can be); the identity for a zero direction.
  static engine::Quaternion LookRotation(const engine::Vector3& direction);

  static engine::Vector2 ToFlat(const engine::Vector3& world) { return {world.x, world.z}; }
  static engine::Vector3 FromFlat(const engine::Vector2& flat) { return {flat.x, 0, flat.y}; }
  // A flat agent's heading: its forward on the ground plane.
  static engine::Vector2 FlatHeading(const engine::Transform& transform);
};
