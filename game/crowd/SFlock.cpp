#include "game/crowd/SFlock.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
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

void SFlock::GenerateUnits() {
  const SFlockUnit* prefab = flockUnitPrefab ? flockUnitPrefab->Get<SFlockUnit>() : nullptr;
  if (!prefab) {
    engine::Log::Error("SFlock '" + GetGameObject()->GetName() + "': field 'flockUnitPrefab': " +
                       (flockUnitPrefab ? "the template has no SFlockUnit" : "no unit template"));
    return;
  }
  const engine::Vector3 centre = GetTransform()->GetPosition();
  _allUnits.clear();
  _allUnits.reserve(flockSize);
  for (int i = 0; i < flockSize; ++i) {
    const engine::Vector3 offset = engine::Random::InsideUnitSphere() * spawnBounds;
    const float turn = static_cast<float>(engine::Random::Range(0, 360));
    SFlockUnit* unit = engine::Instantiate(prefab);
    unit->GetTransform()->SetPosition(centre + offset);
    unit->GetTransform()->SetRotation(engine::EulerDegrees({0, turn, 0}));
    unit->AssignFlock(this);
    unit->InitializeSpeed(engine::Random::Range(_minSpeed, _maxSpeed));
    _allUnits.emplace_back(unit);
  }
  engine::Log::Info("SFlock '" + GetGameObject()->GetName() + "': " + std::to_string(flockSize) + " units spawned");
}

void SFlock::GatherUnits() {
  _live.clear();
  _positions.clear();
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
