#pragma once
// A flock stepped as one parallel job over all its units. Before its first
// frame it spawns flockSize units from its template around itself; every
// frame it copies the units' state into flat arrays, runs MoveJob for every
// unit on the engine's job system (batches of 5 units, the main thread
// waiting within the frame), and writes the results back, every step of
// the way on the job threads. Every unit steps
// from the same snapshot of the frame's start, by cohesion, avoidance,
// alignment and bounds; the target and the obstacle rule's distance and
// weight are authored but take no part.
//
// Neighbours are found through a uniform grid of the frame's positions
// (FlockNeighbourGrid), which yields the same neighbours as testing every
// pair at a fraction of the cost. The arrays are laid out in the grid's
// order, so a thread's batches read neighbours that lie side by side.

#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/JobSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/crowd/FlockNeighbourGrid.h"

class JobsFlockUnit;

class JobsFlock : public engine::Component {
 public:
  void Fields(engine::Archive& a) override;
  void Start() override;
  void Update() override;

  float minSpeed() const { return _minSpeed; }
  float maxSpeed() const { return _maxSpeed; }
  float cohesionDistance() const { return _cohesionDistance; }
  float avoidanceDistance() const { return _avoidanceDistance; }
  float aligementDistance() const { return _aligementDistance; }
  float obstacleDistance() const { return _obstacleDistance; }
  float boundsDistance() const { return _boundsDistance; }
  float cohesionWeight() const { return _cohesionWeight; }
  float avoidanceWeight() const { return _avoidanceWeight; }
  float aligementWeight() const { return _aligementWeight; }
  float boundsWeight() const { return _boundsWeight; }
  float obstacleWeight() const { return _obstacleWeight; }
  float targetFollowWeight() const { return _targetFollowWeight; }
  engine::Transform* target() const { return _target.Get(); }

  const std::vector<engine::Ref<JobsFlockUnit>>& allUnits() const { return _allUnits; }
  void allUnits(std::vector<engine::Ref<JobsFlockUnit>> units) { _allUnits = std::move(units); }

  // One frame's step of dt seconds (Update steps by the frame delta).
  void Step(float dt);
  // Off: every unit is tested against every other, as a reference.
  void SetUseNeighbourGrid(bool use) { _useGrid = use; }

  engine::AssetRef<engine::Template> flockUnitPrefab;
  int flockSize = 200;
  engine::Vector3 spawnBounds{10, 0, 10};  // half extents of the spawn volume

 private:
  void GenerateUnits();

  engine::Ref<engine::Transform> _target;
  float _minSpeed = 1;
  float _maxSpeed = 3;
  float _cohesionDistance = 3;
  float _avoidanceDistance = 1;
  float _aligementDistance = 2;
  float _obstacleDistance = 2;
  float _boundsDistance = 20;
  float _cohesionWeight = 1;
  float _avoidanceWeight = 1.5f;
  float _aligementWeight = 1;
  float _boundsWeight = 1;
  float _obstacleWeight = 10;
  float _targetFollowWeight = 0;
  std::vector<engine::Ref<JobsFlockUnit>> _allUnits;

  bool _useGrid = true;
  // Units per piece of work when copying state in and out of the units.
  static constexpr int kCopyBatch = 64;
  // The frame's arrays, kept between frames only so that their memory is
  // reused. By unit (the index in _allUnits): the unit if it steps this
  // frame, and its state.
  std::vector<JobsFlockUnit*> _slotUnits;
  std::vector<unsigned char> _included;
  std::vector<engine::Vector3> _slotPositions, _slotForwards, _slotVelocities;
  std::vector<float> _slotSpeeds;
  // By place (the grid's order): the snapshot and the next frame.
  std::vector<engine::Vector3> _velocities, _forwards;
  std::vector<float> _speeds;
  std::vector<engine::Vector3> _nextVelocities, _nextForwards, _nextPositions;
  std::vector<float> _nextSpeeds;
  FlockNeighbourGrid _grid;
  // The loops over the units and the loops over places each give a thread
  // the same part frame after frame, with its data still in its cache.
  engine::JobSystem::Affinity _unitAffinity, _placeAffinity;
};
