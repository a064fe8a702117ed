#pragma once
// One unit of a job flock (JobsFlock). The unit only holds its state between
// frames; the flock steps every unit at once in a parallel job (MoveJob). The
// flock reads FOVAngle and smoothDamp from its unit template for all units.

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class JobsFlock;

class JobsFlockUnit : public engine::Component {
 public:
  void Fields(engine::Archive& a) override;
  void Awake() override { _myTransform = GetTransform(); }

  void AssignFlock(JobsFlock* flock) { assignedFlock = flock; }
  void InitializeSpeed(float value) { _speed = value; }

  float FOVAngle() const { return _FOVAngle; }      // degrees, half angle
  float smoothDamp() const { return _smoothDamp; }  // seconds
  // The heading spring's state.
  const engine::Vector3& currentVelocity() const { return _currentVelocity; }
  void currentVelocity(const engine::Vector3& v) { _currentVelocity = v; }
  float speed() const { return _speed; }
  void speed(float value) { _speed = value; }
  engine::Transform* myTransform() const { return _myTransform; }

  JobsFlock* assignedFlock = nullptr;

 private:
  float _FOVAngle = 70;
  float _smoothDamp = 0.5f;
  engine::Vector3 _currentVelocity{0, 0, 0};
  float _speed = 0;
  engine::Transform* _myTransform = nullptr;
};
