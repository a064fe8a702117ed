#pragma once
// One unit of a main-thread flock (SFlock). Each step it gathers the flock's
// other units within the rule radii, takes on their mean speed, and steers by
// cohesion, avoidance, alignment, bounds and obstacles; its heading follows
// the rules' weighted sum through a critically damped spring, so it turns
// smoothly. Speeds are world units per second, angles degrees.
//
// The unit sees the positions that the units stepped before it in the same
// frame have already moved to.

#include <vector>

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class SFlock;

class SFlockUnit : public engine::Component {
 public:
  void Fields(engine::Archive& a) override;
  void Awake() override;

  void AssignFlock(SFlock* flock) { assignedFlock = flock; }
  void InitializeSpeed(float value) { speed = value; }
  // One step of frame delta seconds (the flock calls it every frame).
  void MoveUnit();

  float FOVAngle = 70;      // half angle of the field of view
  float smoothDamp = 0.5f;  // seconds for a heading change to settle
  uint32_t obstacleMask = 0;
  // Escape directions tried in order when something is ahead, in the unit's own frame.
  std::vector<engine::Vector3> directionsToCheckWhenAvoidingObstacles;

  std::vector<SFlockUnit*> cohesionNeighbours;
  std::vector<SFlockUnit*> avoidanceNeighbours;
  std::vector<SFlockUnit*> aligementNeighbours;
  SFlock* assignedFlock = nullptr;
  engine::Vector3 currentVelocity{0, 0, 0};                 // the heading spring's state
  engine::Vector3 currentObstacleAvoidanceVector{0, 0, 0};  // escape direction in use, zero when none
  float speed = 0;
  engine::Transform* myTransform = nullptr;

 private:
  friend class SFlock;
  void FindNeighbours();
  void CalculateSpeed();
  engine::Vector3 CalculateCohesionVector() const;
  engine::Vector3 CalculateAvoidanceVector() const;
  engine::Vector3 CalculateAligementVector() const;
  engine::Vector3 CalculateBoundsVector() const;
  engine::Vector3 CalculateObstacleVector();
  engine::Vector3 FindBestDirectionToAvoidObstacle();
  bool IsInFOV(const engine::Vector3& position) const;
  engine::Vector3 PositionOf(const SFlockUnit* unit) const;

  int _index = -1;  // place in the flock's units, for its position table
};
