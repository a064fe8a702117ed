#pragma once
// Carries its object round a circle on the ground: radius world units about
// center, at speed degrees per second (positive: anticlockwise seen from
// above). A flock carried so has its home, and so its crowd, circle a place.

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class FlockOrbit : public engine::Component {
 public:
  void Fields(engine::Archive& a) override;
  void Update() override;

 private:
  engine::Vector3 _center{0, 0, 0};
  float _radius = 8;
  float _speed = 20;
  float _angle = 0;  // degrees, where on the circle it is
};
