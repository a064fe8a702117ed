#pragma once
// Vector, quaternion and colour types of the engine. World space is Y up; the
// arena's ground is the X-Z plane. Angles in degrees unless a name says
// otherwise.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;

// A linear colour with alpha, each channel 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

inline Quaternion QuaternionIdentity() { return Quaternion(1, 0, 0, 0); }
// Rotation from Euler angles in degrees, applied Z, then X, then Y.
Quaternion EulerDegrees(const Vector3& degrees);
Vector3 ToEulerDegrees(const Quaternion& q);

// Normalised vector, or zero when the length is 0.00001 or less.
Vector3 SafeNormalize(const Vector3& v);

}  // namespace engine
