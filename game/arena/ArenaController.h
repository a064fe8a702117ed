#pragma once
// Runs the arena of a level scene: advances the waves on a timer, spawns
// regular enemies, mini-bosses and the final boss just outside the visible
// screen through the pool, tracks the living enemies and the pick-ups lying
// on the ground, drives their per-frame updates, turns deaths into drops and
// gives back enemies that stray out of range. The run director wires the
// hero and the interface to its events.
//
// Times are game time in seconds. Both wave timers advance by whole steps
// from their previous value, so a late frame never shifts the schedule. Set
// up with Init and SetupArena, started by StartArena, stopped by Pause (which
// halts waves and spawns, not the updates of what is already there).

#include <vector>

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/arena/Enemy.h"
#include "game/arena/TrackedSet.h"
#include "game/combat/Collectable.h"
#include "game/combat/ICollectableSource.h"
#include "game/combat/IFinalBossSource.h"
#include "game/combat/MagnetCollider.h"
#include "game/config/ArenaConfig.h"
#include "game/config/CollectableType.h"
#include "game/config/GameConfig.h"
#include "game/config/PrefabsConfig.h"
#include "game/config/WaveData.h"
#include "game/config/XPCrystalType.h"
#include "game/foundation/PoolManager.h"

class ArenaController : public engine::Component, public IFinalBossSource, public ICollectableSource {
 public:
  void Fields(engine::Archive& a) override;
  void Update() override;
  void OnDestroy() override;

  // Stores the hero (and the magnet among its children), the pool and the
  // pick-up templates, registers every active pick-up already in the loaded
  // scenes, and stores the loop index that picks the multipliers.
  void Init(engine::Transform* targetTransform, const engine::AssetRef<PrefabsConfig>& prefabConfig,
            PoolManager* pool, int playingLoop);
  // Wave 0 becomes the current wave.
  void SetupArena(const engine::AssetRef<::GameConfig>& gameConfig, const engine::AssetRef<ArenaConfig>& arena);
  // Starts both timers, spawns the arena's start enemies and reports wave 0.
  void StartArena();
  // Stops waves and spawns and the hero's weapons (hero's death, final boss's death).
  void Pause();
  // Kills every tracked enemy, drops included, and empties the set.
  void KillAllEnemies();
  // A gold piece worth the chest gold value. No part of the run calls it.
  void CreateCurrencyCollectableAt(const engine::Vector3& position);
  // Forgets every tracked enemy (and takes this arena's handlers off them).
  void Clear();

  // One regular enemy, as a spawn check makes it; null when none could be made.
  Enemy* SpawnEnemy();
  // A pick-up of the kind from the pool, placed and registered; null for
  // None (or a kind with no template). A gold piece takes
  // currencyValueOverride as its value unless that is 0.
  Collectable* CreateCollectable(CollectableType type, const engine::Vector3& position, XPCrystalType xpType,
                                 int currencyValueOverride);

  // A point of the navigation mesh just beyond the screen's border, pushed
  // out by pixelsOffset pixels; 2 units in front of the hero when the whole
  // border fails at every offset.
  engine::Vector3 GetRandomPositionOutsideScreen(float pixelsOffset) const;
  // An offset (x, y, 0): a random direction times a distance in [5, radius]
  // when inside, else in [radius, radius + 5].
  static engine::Vector3 GetRandomPositionInCircle(float radius, bool isInside);

  int WaveNumber() const { return _waveNumber; }
  // The current wave: Waves[min(WaveNumber, number of waves - 1)].
  const WaveData* Wave() const { return _wave; }
  const ::GameConfig* GameConfig() const { return _gameConfig.Get(); }
  const ArenaConfig* Arena() const { return _arena.Get(); }
  bool IsOn() const { return _isOn; }
  int WaveCount() const { return _arena ? static_cast<int>(_arena->Waves().size()) : 0; }
  // New lists of what is tracked now, in the registry's order.
  std::vector<Collectable*> Collectables() const override { return _collectables.Items(); }
  bool MayHaveChests() const override { return _chestsOnGround > 0; }
  std::vector<Enemy*> Enemies() const { return _enemies.Items(); }
  size_t EnemyCount() const { return _enemies.Count(); }
  size_t CollectableCount() const { return _collectables.Count(); }
  float EnemiesSpawnPixelsOffset() const { return _enemiesSpawnPixelsOffset; }
  void SetEnemiesSpawnPixelsOffset(float pixels) { _enemiesSpawnPixelsOffset = pixels; }

  engine::Event<int, int> OnWaveApplied;  // (wave number, number of waves)
  engine::Event<Enemy*> OnSpawnEnemy;
  engine::Event<Enemy*> OnSpawnMiniBoss;
  engine::Event<Enemy*> OnSpawnFinalBoss;
  engine::Event<Collectable*> OnCollectCollectable;
  // Raised after OnSpawnFinalBoss with the same boss's transform.
  engine::Event<engine::Transform*>& OnFinalBossArrival() override { return _finalBossArrival; }

 private:
  void ApplyWave();
  // A copy of the template from the pool, set up with the loop's
  // multipliers and tracked; the caller places and subscribes it.
  Enemy* Spawn(const engine::Template* tpl);
  void SpawnMiniBoss();
  void SpawnFinalBoss();
  void RegisterCollectable(Collectable* collectable);
  void Unsubscribe(Enemy& enemy);

  void HandleEnemyDeath(Enemy* enemy);
  void OnEnemyOutOfRange(Enemy* enemy);
  void HandleBossOutOfRange(Enemy* boss);
  void HandleCollectable(Collectable* collectable);

  int _waveNumber = 0;
  const WaveData* _wave = nullptr;
  engine::AssetRef<::GameConfig> _gameConfig;
  engine::AssetRef<ArenaConfig> _arena;
  bool _isOn = false;
  engine::Ref<engine::Transform> _targetTransform;
  engine::Ref<MagnetCollider> _targetMagnet;
  float _nextWaveTime = 0;      // game time of the next wave change
  float _nextWaveInterval = 0;  // game time of the next spawn check
  engine::Ref<PoolManager> _pool;
  engine::AssetRef<PrefabsConfig> _prefabConfig;
  TrackedSet<Enemy> _enemies;
  TrackedSet<Collectable> _collectables;
  // Chests registered and not yet collected. Never too low (a chest
  // destroyed behind the arena's back stays counted), so 0 means none.
  int _chestsOnGround = 0;
  float _enemiesSpawnPixelsOffset = 100;  // pixels beyond the screen border, 0 to 2000
  int _playingLoop = 0;
  engine::Event<engine::Transform*> _finalBossArrival;
};
