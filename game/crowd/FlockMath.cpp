#include "game/crowd/FlockMath.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/Transform.h"

float FlockMath::ViewAngle(const engine::Vector3& forward, const engine::Vector3& offset) {
  const float lengths = glm::length(forward) * glm::length(offset);
  if (lengths < 1e-15f) return 0;
  const float cosine = glm::clamp(glm::dot(forward, offset) / lengths, -1.0f, 1.0f);
  return glm::degrees(std::acos(cosine));
}

namespace {

// Floats of -1..1 in order, as integers (negative ones mirrored), so a
// binary search can walk every float between two others.
int32_t Key(float f) {
  int32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits >= 0 ? bits : -(bits & 0x7fffffff);
}
float FromKey(int32_t key) {
  const int32_t bits = key >= 0 ? key : (-key) | static_cast<int32_t>(0x80000000u);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}
bool AngleWithin(float cosine, float fovAngle) { return glm::degrees(std::acos(cosine)) <= fovAngle; }

}  // namespace

float FlockMath::MinViewCosine(float fovAngle) {
  // The angle falls as the cosine grows, so the cosines in view form one
  // run up to 1: find where it starts.
  int32_t lo = Key(-1.0f), hi = Key(1.0f);
  if (!AngleWithin(1.0f, fovAngle)) return 2.0f;
  if (AngleWithin(-1.0f, fovAngle)) return -1.0f;
  while (hi - lo > 1) {  // lo out of view, hi in view
    const int32_t mid = lo + (hi - lo) / 2;
    (AngleWithin(FromKey(mid), fovAngle) ? hi : lo) = mid;
  }
  return FromKey(hi);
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
