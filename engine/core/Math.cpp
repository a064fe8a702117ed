#include "engine/core/Math.h"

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

}  // namespace engine
