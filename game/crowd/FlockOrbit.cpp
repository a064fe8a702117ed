/*
 * Advances an angle by frame time and puts the object at that angle on the circle around _center.
 */
#include "game/crowd/FlockOrbit.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void FlockOrbit::Fields(engine::Archive& a) {
  a.Field("center", _center);
  a.Field("radius", _radius).Min(0);
  a.Field("speed", _speed);
  a.Field("angle", _angle);
}

void FlockOrbit::Update() {
  // The remainder keeps the angle small, so float precision holds over long runs; a negative speed
  // leaves it between -360 and 0.
  _angle = std::fmod(_angle + _speed * engine::Time::DeltaTime(), 360.0f);
  const float r = glm::radians(_angle);
  GetTransform()->SetPosition(_center + engine::Vector3(std::cos(r), 0, std::sin(r)) * _radius);
}
