/*
 * Moves a virtual camera after its target and reports the resulting view as a pose. Step() writes
 * the eased position to the component's own transform and advances any noise; CurrentPose() then
 * reads that transform and adds the shake. _hasState tells whether there is a position to ease
 * from: while it is false, the next step with a target jumps straight to it.
 */
#include "engine/render/FollowCamera.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/FollowCameraNoise.h"

namespace engine {

namespace {
// Raised on every enabling, so a higher stamp means enabled later.
uint64_t g_stamps = 0;
}  // namespace

ComponentRegistry<FollowCamera>& FollowCamera::Registry() {
  static ComponentRegistry<FollowCamera> registry;
  return registry;
}

FollowCamera::~FollowCamera() { Registry().Remove(_slot); }

void FollowCamera::Fields(Archive& a) {
  a.Field("follow", _follow);
  a.Field("offset", _offset);
  a.Field("damping", _damping).Min(0.0f);
  a.Field("priority", _priority);
  a.Field("fieldOfView", _fieldOfView).Range(1.0f, 179.0f);
  a.Field("lookAtTarget", _lookAtTarget);
}

void FollowCamera::OnEnable() {
  Registry().Add(this, _slot);
  _stamp = ++g_stamps;
  _hasState = false;
}

void FollowCamera::OnDisable() { Registry().Remove(_slot); }

void FollowCamera::SetFollow(Transform* target) {
  _follow = target;
  _hasState = false;
}

void FollowCamera::Step(float dt) {
  Transform* self = GetTransform();
  if (Transform* target = _follow.Get()) {
    const Vector3 desired = target->GetPosition() + _offset;
    Vector3 p = desired;
    if (_hasState && _damping > 0 && dt > 0) {
      // Exponential approach: frame-rate independent.
      const Vector3 current = self->GetPosition();
      // With damping 0.3, one step of 0.3 s closes 1 - 1/e, about 63% of the gap, and two steps of
      // 0.15 s close just as much.
      p = current + (desired - current) * (1.0f - std::exp(-dt / _damping));
    } else if (_hasState && dt <= 0) {
      // Holds still while time is stopped; otherwise p would keep the desired position and the
      // camera would jump there.
      p = self->GetPosition();
    }
    self->SetPosition(p);
    _hasState = true;
    // Comes after the move, since the direction depends on the new position.
    if (_lookAtTarget) self->LookAt(target->GetPosition());
  }
  if (auto* noise = GetGameObject()->GetComponent<FollowCameraNoise>()) noise->Step(dt);
}

FollowCamera::Pose FollowCamera::CurrentPose() const {
  const Transform* self = GetTransform();
  Pose pose;
  pose.position = self->GetPosition();
  pose.rotation = self->GetRotation();
  pose.fieldOfView = _fieldOfView;
  if (auto* noise = GetGameObject()->GetComponent<FollowCameraNoise>()) {
    const Vector2 o = noise->Offset();
    // Shakes only the returned pose. Written to the transform, the offset would become part of the
    // position that the next step eases from.
    pose.position += pose.rotation * Vector3(o.x, o.y, 0);
  }
  return pose;
}

}  // namespace engine
