#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Quaternion EulerDegrees(const Vector3& d) {
  const Vector3 r = glm::radians(d);
  const Quaternion qy = glm::angleAxis(r.y, Vector3(0, 1, 0));
  const Quaternion qx = glm::angleAxis(r.x, Vector3(1, 0, 0));
  const Quaternion qz = glm::angleAxis(r.z, Vector3(0, 0, 1));
  return qy * qx * qz;
}

Vector3 ToEulerDegrees(const Quaternion& q) {
  // Inverse of EulerDegrees (Y * X * Z order).
  const glm::mat3 m = glm::mat3_cast(q);
  float x = std::asin(glm::clamp(-m[2][1], -1.0f, 1.0f));
  float y, z;
  if (std::abs(m[2][1]) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  Vector3 deg = glm::degrees(Vector3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    if (deg[i] < 0) deg[i] += 360.0f;
  }
  return deg;
}

Vector3 SafeNormalize(const Vector3& v) {
  const float len = glm::length(v);
  return len > 0.00001f ? v / len : Vector3(0);
}

Vector2 SafeNormalize(const Vector2& v) {
  const float len = glm::length(v);
  return len > 0.00001f ? v / len : Vector2(0);
}

namespace {

// The spring in any number of dimensions. omega is the spring's natural
// frequency for the smoothing time; exp(-omega dt) is approximated by its
// Taylor-fitted rational form, exact enough for any step and never negative.
template <class V>
V SmoothDampImpl(const V& current, const V& target, V& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

  V change = current - target;
  // The speed limit caps how far from the target the spring may start.
  const float maxChange = maxSpeed * smoothTime;
  const float changeSq = glm::dot(change, change);
  if (changeSq > maxChange * maxChange) change = change / std::sqrt(changeSq) * maxChange;
  const V aim = current - change;

  const V temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  V output = aim + (change + temp) * decay;

  // Never step past the real target: a step that would do so lands on it, and the
  // spring comes to rest there.
  if (glm::dot(target - current, output - target) > 0) {
    output = target;
    velocity = V(0);
  }
  return output;
}

}  // namespace

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  glm::vec1 velocity(currentVelocity);
  const glm::vec1 out =
      SmoothDampImpl(glm::vec1(current), glm::vec1(target), velocity, smoothTime, maxSpeed, deltaTime);
  currentVelocity = velocity.x;
  return out.x;
}

Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity, float smoothTime,
                   float maxSpeed, float deltaTime) {
  return SmoothDampImpl(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                   float maxSpeed, float deltaTime) {
  return SmoothDampImpl(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

}  // namespace engine
