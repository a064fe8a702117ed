#include "game/crowd/FlockMath.h"

#include <cmath>

#include "engine/core/Transform.h"

float FlockMath::ViewAngle(const engine::Vector3& forward, const engine::Vector3& offset) {
  const float lengths = glm::length(forward) * glm::length(offset);
  if (lengths < 1e-15f) return 0;
  const float cosine = glm::clamp(glm::dot(forward, offset) / lengths, -1.0f, 1.0f);
  return glm::degrees(std::acos(cosine));
}

engine::Quaternion FlockMath::LookRotation(const engine::Vector3& direction) {
  const float length = glm::length(direction);
  if (length <= 0 || !std::isfinite(length)) return engine::QuaternionIdentity();
  const engine::Vector3 forward = direction / length;
  // Straight up or down: world forward serves as the up hint instead.
  const engine::Vector3 up = std::abs(forward.y) > 0.9999f ? engine::Vector3(0, 0, 1) : engine::Vector3(0, 1, 0);
  return glm::quatLookAtLH(forward, up);
}

engine::Vector2 FlockMath::FlatHeading(const engine::Transform& transform) {
  return ToFlat(transform.Forward());
}
