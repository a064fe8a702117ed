#pragma once
// A flock stepped unit by unit on the main thread. Before its first frame it
// spawns flockSize units from its template around itself; every frame each
// unit, in spawn order, steers by five rules (see SFlockUnit): cohesion,
// avoidance and alignment within their radii, bounds (back towards the
// flock once a unit is 90 % of _boundsDistance out) and obstacles ahead.
// Distances are world units, speeds world units per second.

#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class SFlockUnit;

class SFlock : public engine::Component {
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

  const std::vector<engine::Ref<SFlockUnit>>& allUnits() const { return _allUnits; }
  void allUnits(std::vector<engine::Ref<SFlockUnit>> units) { _allUnits = std::move(units); }

  engine::AssetRef<engine::Template> flockUnitPrefab;
  int flockSize = 50;
  engine::Vector3 spawnBounds{10, 0, 10};  // half extents of the spawn volume

 private:
  friend class SFlockUnit;
  void GenerateUnits();
  // The live units of this frame and where each stands; a unit writes its own
  // entry as it moves, so later units see it.
  void GatherUnits();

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
  std::vector<engine::Ref<SFlockUnit>> _allUnits;

  std::vector<SFlockUnit*> _live;
  std::vector<engine::Vector3> _positions;
};
