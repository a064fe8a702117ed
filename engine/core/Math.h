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
Vector2 SafeNormalize(const Vector2& v);

// Moves current towards target as a critically damped spring would: it
// closes in without overshooting and arrives in about smoothTime seconds.
// currentVelocity is the spring's state, carried from call to call by the
// caller (units per second); maxSpeed limits how fast the value may move
// (infinity for no limit); deltaTime is the step in seconds. smoothTime is
// taken as at least 0.0001 s. A step that would carry the value past the
// target stops on it, and the velocity drops to zero.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime);
Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity, float smoothTime,
                   float maxSpeed, float deltaTime);
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                   float maxSpeed, float deltaTime);

}  // namespace engine
