#pragma once
// Spawning shared by the flocks of units (SFlock and JobsFlock): flockSize
// units from the flock's unit template, each at a random point of the unit
// sphere scaled by spawnBounds around the flock, turned a random whole number
// of degrees about world up, given to the flock, and with a random speed
// between the flock's limits. The random draws come in that order, unit
// after unit, so a seeded start gives the same flock every time.

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// Fills units (emptied first) with the spawned units; with no template, or
// a template without a Unit, logs what is missing and spawns none.
// flockType and unitType are the class names the messages give.
template <class Unit, class Flock>
void SpawnFlockUnits(Flock& flock, const std::string& flockType, const std::string& unitType,
                     std::vector<engine::Ref<Unit>>& units) {
  const Unit* prefab = flock.flockUnitPrefab ? flock.flockUnitPrefab->template Get<Unit>() : nullptr;
  const std::string& name = flock.GetGameObject()->GetName();
  if (!prefab) {
    engine::Log::Error(flockType + " '" + name + "': field 'flockUnitPrefab': " +
                       (flock.flockUnitPrefab ? "the template has no " + unitType : std::string("no unit template")));
    return;
  }
  const engine::Vector3 centre = flock.GetTransform()->GetPosition();
  units.clear();
  units.reserve(flock.flockSize);
  for (int i = 0; i < flock.flockSize; ++i) {
    const engine::Vector3 offset = engine::Random::InsideUnitSphere() * flock.spawnBounds;
    const float turn = static_cast<float>(engine::Random::Range(0, 360));
    Unit* unit = engine::Instantiate(prefab);
    unit->GetTransform()->SetPosition(centre + offset);
    unit->GetTransform()->SetRotation(engine::EulerDegrees({0, turn, 0}));
    unit->AssignFlock(&flock);
    unit->InitializeSpeed(engine::Random::Range(flock.minSpeed(), flock.maxSpeed()));
    units.emplace_back(unit);
  }
  engine::Log::Info(flockType + " '" + name + "': " + std::to_string(flock.flockSize) + " units spawned");
}
