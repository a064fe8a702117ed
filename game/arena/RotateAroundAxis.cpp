/*
 * Composes a small turn, scaled by the frame time, onto the current rotation, so no angle is
 * stored.
 */
#include "game/arena/RotateAroundAxis.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

void RotateAroundAxis::Fields(engine::Archive& a) {
  a.Field("_rotationSpeed", _rotationSpeed);
  a.Field("_axis", _axis);
  a.Field("_space", _space);
}

void RotateAroundAxis::Awake() {
  if (engine::RenderSystem::Current()) SetAwake(false);
}

void RotateAroundAxis::ManualUpdate() {
  if (!IsEnabled()) return;
  const engine::Vector3 axis = engine::SafeNormalize(_axis);
  // A zero axis gives no direction to turn about, so the object rests.
  if (axis == engine::Vector3(0)) return;
  const float angle = glm::radians(_rotationSpeed * engine::Time::DeltaTime());
  const engine::Quaternion turn = glm::angleAxis(angle, axis);
  engine::Transform* t = GetTransform();
  if (_space == RotationSpace::World) {
    // Multiplying on the left turns about the world's axis, on the right about the object's own.
    t->SetRotation(glm::normalize(turn * t->GetRotation()));
  } else {
    t->SetLocalRotation(glm::normalize(t->GetLocalRotation() * turn));
  }
}
