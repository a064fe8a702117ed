/*
 * Sweeps a straight flight's speed evenly from its launch value to the opposite one.
 */
#include "game/weapons/BoomerangMovement.h"

#include <algorithm>

#include "engine/core/Time.h"

void BoomerangMovement::Fields(engine::Archive& a) {
  ForwardMovement::Fields(a);
  a.Field("_backTime", _backTime);
}

void BoomerangMovement::Setup(ChargeInfo& info) {
  ForwardMovement::Setup(info);
  _progress = 0;
  _startSpeed = Speed;
  _endSpeed = -Speed;
}

void BoomerangMovement::FixedUpdate() {
  if (IsMoving) {
    if (engine::Rigidbody* rb = _rb.Get()) rb->SetVelocity(Speed * Direction);
    // From 10 to -10, progress 0.25 gives 5 and 0.5 gives 0; the clamp then holds -10.
    Speed = _startSpeed + (_endSpeed - _startSpeed) * std::clamp(_progress, 0.0f, 1.0f);
    _progress += engine::Time::FixedDeltaTime() / _backTime;
  }
  if (_rotateToDirection) FaceDirection();
}
