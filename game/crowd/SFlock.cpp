/*
 * Spawns the flock once in Start, then each frame rebuilds two parallel tables, the live units and
 * their positions, and steps the units one by one. The units read both tables and write their own
 * position back, so gathering has to finish before the first MoveUnit.
 */
#include "game/crowd/SFlock.h"

#include "engine/core/Transform.h"
#include "game/crowd/FlockSpawn.h"
#include "game/crowd/SFlockUnit.h"

void SFlock::Fields(engine::Archive& a) {
  a.Field("flockUnitPrefab", flockUnitPrefab);
  a.Field("flockSize", flockSize).Min(0);
  a.Field("spawnBounds", spawnBounds);
  a.Field("_minSpeed", _minSpeed).Range(0, 10);
  a.Field("_maxSpeed", _maxSpeed).Range(0, 10);
  a.Field("_cohesionDistance", _cohesionDistance).Range(0, 10);
  a.Field("_avoidanceDistance", _avoidanceDistance).Range(0, 10);
  a.Field("_aligementDistance", _aligementDistance).Range(0, 10);
  a.Field("_obstacleDistance", _obstacleDistance).Range(0, 10);
  a.Field("_boundsDistance", _boundsDistance).Range(0, 100);
  a.Field("_cohesionWeight", _cohesionWeight).Range(0, 10);
  a.Field("_avoidanceWeight", _avoidanceWeight).Range(0, 10);
  a.Field("_aligementWeight", _aligementWeight).Range(0, 10);
  a.Field("_boundsWeight", _boundsWeight).Range(0, 10);
  a.Field("_obstacleWeight", _obstacleWeight).Range(0, 100);
}

void SFlock::Start() { GenerateUnits(); }

void SFlock::GenerateUnits() { SpawnFlockUnits<SFlockUnit>(*this, "SFlock", "SFlockUnit", _allUnits); }

void SFlock::GatherUnits() {
  _live.clear();
  _positions.clear();
  // Destroyed or disabled units get no entry, so indices stay dense: with the second of three
  // units disabled, the first gets 0 and the third gets 1. _index must match the slot in both
  // tables.
  for (const auto& ref : _allUnits) {
    SFlockUnit* unit = ref.Get();
    if (!unit || !unit->IsActiveAndEnabled()) continue;
    unit->_index = static_cast<int>(_live.size());
    _live.push_back(unit);
    _positions.push_back(unit->myTransform->GetPosition());
  }
}

void SFlock::Update() {
  GatherUnits();
  for (SFlockUnit* unit : _live) unit->MoveUnit();
}
