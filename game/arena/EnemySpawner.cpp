/*
 * Creates unpooled copies of one template, with SpawnOne as the single step that instantiates and
 * reports a missing template. Spawn and SpawnRoutine put the copies on one spot, while SpawnSpiral
 * takes its points from SpiralPositions and gives each enemy its target.
 */
#include "game/arena/EnemySpawner.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/arena/Enemy.h"

engine::GameObject* EnemySpawner::SpawnOne(const engine::Vector3& position) const {
  if (!_template) {
    engine::Log::Error("debug spawn: the game configuration names no enemy template (_enemyPrefab)");
    return nullptr;
  }
  return engine::Engine::Current()->Instantiate(_template.Get(), position, engine::QuaternionIdentity(),
                                                _parent.Get());
}

std::vector<engine::GameObject*> EnemySpawner::Spawn(const engine::Vector3& position, int amount) const {
  std::vector<engine::GameObject*> out;
  for (int i = 0; i < amount; ++i) {
    if (engine::GameObject* go = SpawnOne(position)) out.push_back(go);
  }
  return out;
}

engine::Routine EnemySpawner::SpawnRoutine(engine::Vector3 position, int amount) const {
  // The spawner is copied into the routine's frame, so it may go before the routine ends.
  const EnemySpawner self = *this;
  for (int i = 0; i < amount; ++i) {
    self.SpawnOne(position);
    co_await engine::NextFrame{};
  }
}

std::vector<engine::Vector3> EnemySpawner::SpiralPositions(const engine::Vector3& position, int amount,
                                                           float offset) {
  std::vector<engine::Vector3> out;
  if (amount <= 0) return out;
  engine::Vector3 p = position;
  int k = 0;
  float s = -1;
  bool alongX = true;  // the toggle: the next leg runs along X
  // Each turn stores the point, then steps to the next one. The sign starts at -1 and flips before
  // the first leg, so the X steps are +1, -2, +3 and the Z steps +1, -2: x goes 0, 1, -1, 2 and z
  // goes 0, 1, -1.
  for (int i = 0; i < amount; ++i) {
    out.push_back(p);
    if (alongX) {
      k += 1;
      s = -s;
      p.x += static_cast<float>(k) * offset * s;
    } else {
      p.z += static_cast<float>(k) * offset * s;
    }
    alongX = !alongX;
  }
  return out;
}

std::vector<engine::GameObject*> EnemySpawner::SpawnSpiral(const engine::Vector3& position, int amount, float offset,
                                                           engine::Transform* target) const {
  std::vector<engine::GameObject*> out;
  for (const engine::Vector3& p : SpiralPositions(position, amount, offset)) {
    engine::GameObject* go = SpawnOne(p);
    // A missing template would fail at every further point too, so the loop ends after one logged
    // error.
    if (!go) break;
    if (Enemy* enemy = go->GetComponent<Enemy>()) enemy->SetTarget(target);
    out.push_back(go);
  }
  return out;
}
