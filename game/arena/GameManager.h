#pragma once
// The run director of a level scene: runs one arena run from set-up to
// victory or defeat. On creation it builds the selected hero, points the
// follow cameras at it, prepares the arena for the profile's arena and loop,
// wires the hero, the arena, every spawned enemy and the run interface to
// its handlers, starts the fight music and reports "level_start". During the
// run it turns events into the interface's numbers, sounds and pop-ups and
// runs the level-up sequence (the run frozen, one choice per level gained).
// The final boss's death wins: the gold on the ground is pulled to the hero,
// the gold is credited, the arena progress and the arena's loop go up, the
// record is saved and the victory screen shows what the next arena brings.
// The hero's death loses: the gold is credited, the record saved, and the
// defeat screen follows a second later. Nothing else is saved here.
//
// Subscriptions to an enemy are made at its spawn and removed at its death
// or when it strays out of range, so a pooled enemy carries none of this
// director's handlers into its next life. Timed sequences wait in game time
// except for the screens, which are polled every frame while frozen.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/arena/ArenaController.h"
#include "game/arena/EnemySpawner.h"
#include "game/config/GameConfig.h"
#include "game/foundation/PoolManager.h"
#include "game/hero/Player.h"
#include "game/ui/run/UIGameRoot.h"
#include "game/services/AnalyticsParameters.h"
#include "game/foundation/AnimationCurve.h"

class AudioManager;
class Collectable;
class HitSoundManager;
class ISaveManager;
class ProgressData;
class SceneLoader;
class VibrationManager;

class GameManager : public engine::Component {
 public:
  // Pre-filled pools of the pick-ups, made before the first frame.
  static constexpr int kSmallCrystals = 2000;
  static constexpr int kMediumCrystals = 250;
  static constexpr int kLargeCrystals = 100;
  static constexpr int kGoldPieces = 100;
  static constexpr int kMagnets = 10;
  static constexpr int kHealthPacks = 10;

  void Fields(engine::Archive& a) override;
  void Inject(engine::Injector& injector) override;
  void InjectDependencies(ISaveManager* saveManager, ProgressData* progressData, SceneLoader* sceneLoader,
                          AudioManager* audioManager, VibrationManager* vibrationManager);
  // Creation-time set-up (see the class comment).
  void Awake() override;
  // Fills the interface, starts the arena and pre-fills the pick-up pools.
  void Start() override;
  void OnDestroy() override;
  // Both flush the analytics client's buffer; nothing is saved.
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  Player* GetPlayer() const { return _player.Get(); }
  ArenaController* GetArenaController() const { return _arena.Get(); }
  UIGameRoot* UIRoot() const { return _uiRoot.Get(); }

  // The arena's cycle index: the stored loop of the current arena, at most
  // the arena's last multiplier entry.
  int GetArenaPlayingLoop() const;
  AnalyticsParameters GetLevelCommonParameters() const;
  // The arena being played: Arenas[LevelProgress mod N].
  engine::AssetRef<ArenaConfig> CurrentArena() const;
  // A level-up sequence or the victory sequence is still running.
  bool IsLevelUpRunning() const;
  bool IsVictoryRunning() const;

  // Debug spawners: copies of the configuration's generic enemy under the
  // "Enemies" object, all at once, one per frame, or on a square spiral
  // (each chasing the hero).
  void Spawn(const engine::Vector3& position, int amount);
  void SpawnRoutine(const engine::Vector3& position, int amount);
  void SpawnSpiral(const engine::Vector3& position, int amount, float offset);

  // --- handlers (public so that tests can drive a run without screens) ---
  void HandleRestart();
  void HandleBackToMenu();
  void HandleUpgrade(std::shared_ptr<IUpgradeConfig> upgrade);
  void HandleHpChange(float hp);
  void HandleHeroHealed(float value);
  void HandleXpChange(float xp);
  void HandleLevelUp(int oldLevel, int newLevel, float xp);
  void HandlePlayerDeath();
  void HandleHeroDamaged(const EnemyConfig* config, float arenaDamageMultiplier);
  void HandleEnemyDamaged(Enemy* enemy, float value);
  void HandleArenaSpawnEnemy(Enemy* enemy);
  void HandleArenaSpawnMiniBoss(Enemy* boss);
  void HandleArenaSpawnFinalBoss(Enemy* boss);
  void HandleEnemyDeath(Enemy* enemy);
  void HandleEnemyOutOfRange(Enemy* enemy);
  void HandleFinalBossDeath(Enemy* boss);
  void HandleCollectCollectable(Collectable* collectable);

 private:
  // Target, prefabs and the hit and damage handlers of every kind of enemy.
  void Subscribe(Enemy* enemy);
  void RemoveEnemyHandlers(Enemy* enemy);
  void ShowHeroValues();
  const BasicGameRulesConfig& Rules() const;
  void ReportLevelFinish(bool win);
  void CreatePickUpPools();

  engine::Routine LevelUpSequence(int oldLevel, int newLevel, float xp, engine::Coroutine previous);
  engine::Routine VictorySequence();
  engine::Routine GoldPull(engine::Ref<Collectable> piece);
  engine::Routine DefeatScreenAfter(float seconds);

  engine::Ref<engine::Transform> _playerStartPosition;
  engine::AssetRef<GameConfig> _gameConfig;
  engine::Ref<ArenaController> _arena;
  engine::Ref<HitSoundManager> _enemyHitSoundManager;
  AnimationCurve _magnetCurve;
  float _magnetDelay = 0.1f;  // seconds between the starts of two gold pulls
  engine::Ref<engine::Transform> _enemiesParent;
  engine::Ref<PoolManager> _pool;
  engine::Ref<UIGameRoot> _uiRoot;
  engine::Ref<Player> _player;
  ISaveManager* _saveManager = nullptr;
  ProgressData* _progressData = nullptr;
  SceneLoader* _sceneLoader = nullptr;  // kept; scenes are loaded through the engine here
  AudioManager* _audioManager = nullptr;
  VibrationManager* _vibrationManager = nullptr;
  float _arenaStartTime = 0;

  bool _ready = false;  // creation found what a run needs
  EnemySpawner _spawner;
  engine::Coroutine _levelUpRoutine;
  engine::Coroutine _victoryRoutine;
};
