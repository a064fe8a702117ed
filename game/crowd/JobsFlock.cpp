#include "game/crowd/JobsFlock.h"

#include <algorithm>

#include "engine/core/JobSystem.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/crowd/FlockMath.h"
#include "game/crowd/FlockSpawn.h"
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

void JobsFlock::GenerateUnits() { SpawnFlockUnits<JobsFlockUnit>(*this, "JobsFlock", "JobsFlockUnit", _allUnits); }

void JobsFlock::Update() { Step(engine::Time::DeltaTime()); }

void JobsFlock::Step(float dt) {
  // The units' state, by unit: which ones are still there and active, where
  // they stand, then how they move. Each unit's own entries only, so this
  // runs on the job threads too, in the units' own order (the order their
  // objects were made in) and, frame after frame, on the same threads.
  const int slots = static_cast<int>(_allUnits.size());
  _slotUnits.resize(slots);
  _included.resize(slots);
  for (auto* a : {&_slotPositions, &_slotForwards, &_slotVelocities}) a->resize(slots);
  _slotSpeeds.resize(slots);
  engine::JobSystem::ParallelFor(slots, kCopyBatch, 1, _unitAffinity, [this](int begin, int end) {
    for (int i = begin; i < end; ++i) {
      JobsFlockUnit* unit = _allUnits[i].Get();
      const bool live = unit && unit->IsActiveAndEnabled();
      _slotUnits[i] = live ? unit : nullptr;
      _included[i] = live;
      if (live) _slotPositions[i] = unit->myTransform()->GetPosition();
    }
  });

  // The frame's snapshot by place: the grid's order (the units' own order
  // when every pair is tested), so that a unit's neighbours lie next to it.
  // The main thread sorts the units into the grid while the other threads
  // read the rest of the units' state.
  const float reach = std::max(_cohesionDistance, std::max(_avoidanceDistance, _aligementDistance));
  engine::JobSystem::ParallelForAlongside(
      slots, kCopyBatch, 1, _unitAffinity,
      [this](int begin, int end) {
        for (int i = begin; i < end; ++i) {
          const JobsFlockUnit* unit = _slotUnits[i];
          if (!unit) continue;
          _slotForwards[i] = engine::SafeNormalize(unit->myTransform()->Forward());
          _slotVelocities[i] = unit->currentVelocity();
          _slotSpeeds[i] = unit->speed();
        }
      },
      [&] {
        _grid.Build(_slotPositions, _useGrid ? reach : 0, _included);
        _grid.NameByPlace();
      });
  const int n = _grid.Count();
  if (n == 0) return;
  const std::span<const int> order = _grid.Order();
  for (auto* a : {&_velocities, &_forwards, &_nextVelocities, &_nextForwards, &_nextPositions}) a->resize(n);
  _speeds.resize(n);
  _nextSpeeds.resize(n);
  engine::JobSystem::ParallelFor(n, MoveJob::kBatchSize, MoveJob::kBatchesPerTask, _placeAffinity,
                                 [&](int begin, int end) {
                                   for (int k = begin; k < end; ++k) {
                                     const int i = order[k];
                                     _velocities[k] = _slotVelocities[i];
                                     _forwards[k] = _slotForwards[i];
                                     _speeds[k] = _slotSpeeds[i];
                                   }
                                 });

  // The template's sight and smoothing hold for every unit; without a
  // template, the first unit's do (there is one: n > 0).
  const JobsFlockUnit* prefab = flockUnitPrefab ? flockUnitPrefab->Get<JobsFlockUnit>() : nullptr;
  if (!prefab) prefab = *std::find_if(_slotUnits.begin(), _slotUnits.end(), [](const JobsFlockUnit* u) { return u; });

  MoveJob job;
  job.unitCurrentVelocities = _velocities;
  job.unitForwardDirections = _forwards;
  job.unitPositions = _grid.SortedPositions();
  job.allUnitsSpeeds = _speeds;
  if (_useGrid) job.neighbourGrid = &_grid;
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
  job.Run(_placeAffinity);

  // Back to the units, by unit again; each unit's own objects only.
  const std::span<const int> places = _grid.Places();
  engine::JobSystem::ParallelFor(slots, kCopyBatch, 1, _unitAffinity, [&](int begin, int end) {
    for (int i = begin; i < end; ++i) {
      JobsFlockUnit* unit = _slotUnits[i];
      if (!unit) continue;
      const int k = places[i];
      engine::Transform* t = unit->myTransform();
      t->SetRotation(FlockMath::LookRotation(_nextForwards[k]));
      t->SetPosition(_nextPositions[k]);
      unit->currentVelocity(_nextVelocities[k]);
      unit->speed(_nextSpeeds[k]);
    }
  });
}
