#include "game/crowd/JobsFlock.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/JobSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/crowd/FlockMath.h"
#include "game/crowd/JobsFlockUnit.h"
#include "game/crowd/MoveJob.h"

void JobsFlock::Fields(engine::Archive& a) {
  a.Field("_target", _target);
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
  a.Field("_targetFollowWeight", _targetFollowWeight).Range(0, 100);
}

void JobsFlock::Start() { GenerateUnits(); }

void JobsFlock::GenerateUnits() {
  const JobsFlockUnit* prefab = flockUnitPrefab ? flockUnitPrefab->Get<JobsFlockUnit>() : nullptr;
  if (!prefab) {
    engine::Log::Error("JobsFlock '" + GetGameObject()->GetName() + "': field 'flockUnitPrefab': " +
                       (flockUnitPrefab ? "the template has no JobsFlockUnit" : "no unit template"));
    return;
  }
  const engine::Vector3 centre = GetTransform()->GetPosition();
  _allUnits.clear();
  _allUnits.reserve(flockSize);
  for (int i = 0; i < flockSize; ++i) {
    const engine::Vector3 offset = engine::Random::InsideUnitSphere() * spawnBounds;
    const float turn = static_cast<float>(engine::Random::Range(0, 360));
    JobsFlockUnit* unit = engine::Instantiate(prefab);
    unit->GetTransform()->SetPosition(centre + offset);
    unit->GetTransform()->SetRotation(engine::EulerDegrees({0, turn, 0}));
    unit->AssignFlock(this);
    unit->InitializeSpeed(engine::Random::Range(_minSpeed, _maxSpeed));
    _allUnits.emplace_back(unit);
  }
  engine::Log::Info("JobsFlock '" + GetGameObject()->GetName() + "': " + std::to_string(flockSize) + " units spawned");
}

void JobsFlock::Update() { Step(engine::Time::DeltaTime()); }

void JobsFlock::Step(float dt) {
  // The frame's arrays, from the units that are still there and active.
  _live.clear();
  for (const auto& ref : _allUnits) {
    JobsFlockUnit* unit = ref.Get();
    if (unit && unit->IsActiveAndEnabled()) _live.push_back(unit);
  }
  const int n = static_cast<int>(_live.size());
  if (n == 0) return;
  for (auto* a : {&_velocities, &_forwards, &_positions, &_nextVelocities, &_nextForwards, &_nextPositions})
    a->resize(n);
  _speeds.resize(n);
  _nextSpeeds.resize(n);
  // Each unit's own entries only, so the copy runs on the job threads too.
  engine::JobSystem::ParallelFor(n, kCopyBatch, [this](int begin, int end) {
    for (int i = begin; i < end; ++i) {
      const JobsFlockUnit* unit = _live[i];
      const engine::Transform* t = unit->myTransform();
      _velocities[i] = unit->currentVelocity();
      _forwards[i] = engine::SafeNormalize(t->Forward());
      _positions[i] = t->GetPosition();
      _speeds[i] = unit->speed();
    }
  });

  // The template's sight and smoothing hold for every unit.
  const JobsFlockUnit* prefab = flockUnitPrefab ? flockUnitPrefab->Get<JobsFlockUnit>() : _live.front();

  MoveJob job;
  job.unitCurrentVelocities = _velocities;
  job.unitForwardDirections = _forwards;
  job.unitPositions = _positions;
  job.allUnitsSpeeds = _speeds;
  if (_useGrid) {
    _grid.Build(_positions, std::max(_cohesionDistance, std::max(_avoidanceDistance, _aligementDistance)));
    job.neighbourGrid = &_grid;
  }
  job.flockPosition = GetTransform()->GetPosition();
  job.cohesionDistance = _cohesionDistance;
  job.avoidanceDistance = _avoidanceDistance;
  job.aligementDistance = _aligementDistance;
  job.boundsDistance = _boundsDistance;
  job.obstacleDistance = _obstacleDistance;
  job.cohesionWeight = _cohesionWeight;
  job.avoidanceWeight = _avoidanceWeight;
  job.aligementWeight = _aligementWeight;
  job.boundsWeight = _boundsWeight;
  job.obstacleWeight = _obstacleWeight;
  job.fovAngle = prefab->FOVAngle();
  job.minSpeed = _minSpeed;
  job.maxSpeed = _maxSpeed;
  job.smoothDamp = prefab->smoothDamp();
  job.deltaTime = dt;
  job.nextCurrentVelocities = _nextVelocities;
  job.nextForwardDirections = _nextForwards;
  job.nextPositions = _nextPositions;
  job.nextSpeeds = _nextSpeeds;
  job.Run();

  // Back to the units; again each unit's own transform and state only.
  engine::JobSystem::ParallelFor(n, kCopyBatch, [this](int begin, int end) {
    for (int i = begin; i < end; ++i) {
      JobsFlockUnit* unit = _live[i];
      engine::Transform* t = unit->myTransform();
      t->SetRotation(FlockMath::LookRotation(_nextForwards[i]));
      t->SetPosition(_nextPositions[i]);
      unit->currentVelocity(_nextVelocities[i]);
      unit->speed(_nextSpeeds[i]);
    }
  });
}
