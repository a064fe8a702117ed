#pragma once
// The run's debug spawners: copies of a generic enemy template placed at a
// point all at once, one per frame, or on a square spiral around the point.
// The copies are instantiated (not pooled) under the given parent and are
// not tracked by the arena; the spiral's copies are pointed at a target.
// Nothing in the game's interface reaches these; testers call them.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class EnemySpawner {
 public:
  EnemySpawner() = default;
  EnemySpawner(const engine::GameObject* enemyTemplate, engine::Transform* parent)
      : _template(const_cast<engine::GameObject*>(enemyTemplate)), _parent(parent) {}

  // amount copies at position (no rotation), all at once.
  std::vector<engine::GameObject*> Spawn(const engine::Vector3& position, int amount) const;
  // The same, one copy per frame; to be started as a routine of a component.
  engine::Routine SpawnRoutine(engine::Vector3 position, int amount) const;
  // amount copies on the square spiral from position, each chasing target.
  std::vector<engine::GameObject*> SpawnSpiral(const engine::Vector3& position, int amount, float offset,
                                               engine::Transform* target) const;

  // The spiral's points: offsets (0,0), (+1,0), (+1,+1), (-1,+1), (-1,-1),
  // (+2,-1), (+2,+2), ... in units of offset along X and Z, legs growing by
  // one every two steps. Empty for an amount of 0 or less.
  static std::vector<engine::Vector3> SpiralPositions(const engine::Vector3& position, int amount, float offset);

 private:
  engine::GameObject* SpawnOne(const engine::Vector3& position) const;

  engine::Ref<engine::GameObject> _template;
  engine::Ref<engine::Transform> _parent;
};
