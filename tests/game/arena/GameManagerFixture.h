#pragma once
// A level for the run director's tests, loaded as the game loads one: a
// scene file with the run interface of the game's content, cameras, ground
// with a navigation mesh, the pool, the arena, the hit-sound volley and the
// run director, and the services the installer would bind: the progress
// record kept in a real save store in a throw-away folder, a haptics service
// whose device records what reaches it, and the audio service. The run's
// configuration (a hero with an experience list of 10, 20, 30; a grunt and
// a boss that always drop gold; two arenas of short waves) is written as
// JSON beside the scene; weapons and perks are the game's own.
//
// Frames are stepped by hand; each begins the input frame as the platform
// would, and a scripted pointer stands in for the player's finger.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/SaveStore.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/ScriptedPointerSource.h"
#include "engine/ui/UISystem.h"
#include "game/arena/GameManager.h"
#include "game/arena/RunRegistration.h"
#include "game/combat/PlayerEntityData.h"
#include "game/hero/Player.h"
#include "game/progress/ProgressData.h"
#include "game/progress/SaveManager.h"
#include "game/progress/SaveStoreSerializer.h"
#include "game/services/AnalyticsClient.h"
#include "game/services/AudioManager.h"
#include "game/services/VibrationManager.h"
#include "support/EngineFixture.h"

namespace test {

using engine::Json;
using engine::Vector3;

// A haptics device that keeps the strengths that reached it (0 low, 1 medium, 2 high).
class RecordingHaptics : public VibrationManager::State {
 public:
  explicit RecordingHaptics(std::vector<int>* log) : State(nullptr), _log(log) {}
  void Vibrate(int index) override { _log->push_back(index); }

 private:
  std::vector<int>* _log;
};

class GameManagerFixture : public EngineFixture {
 protected:
  struct Options {
    int waves = 2;             // of 2 s each; the boss comes with the last
    bool offers = true;        // weapons and perks to offer at a level-up
    int levelProgress = 0;
  };

  GameManagerFixture() {
    RegisterRunTypes();
    engine::Input::Reset();
    engine::Time::SetTimeScale(1);
    engine::Screen::SetSize(1280, 720);
    AnalyticsClient::Shared().Reset();
    static std::atomic<int> counter{0};
    root = std::filesystem::temp_directory_path() /
           ("hf-run-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(root / "saves");
    assets.SetRoots({root.string(), ContentDir()});
    engine.Scenes().SetBuilder(&assets);
    ui.SetPointerSource(&pointer);
    engine.AddSystem(&physics);
    engine.AddSystem(&navMesh);
    engine.AddSystem(&render);
    engine.AddSystem(&ui);
  }

  ~GameManagerFixture() override {
    engine::Time::SetTimeScale(1);
    engine::Input::Reset();
    AnalyticsClient::Shared().Reset();
    engine.RemoveSystem(&ui);
    engine.RemoveSystem(&render);
    engine.RemoveSystem(&navMesh);
    engine.RemoveSystem(&physics);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  void Write(const std::string& path, const Json& json) {
    const auto file = root / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << json.dump(1);
  }

  // Writes the content, binds the services and loads the level; the run
  // director has then made its set-up. One frame later the arena runs.
  void StartRun() { StartRun(Options()); }
  void StartRun(const Options& options) {
    WriteContent(options);
    engine::LoadReport report;
    gameConfig = assets.Load<GameConfig>("config/game.json", report);
    for (const auto& issue : report.Issues()) {
      if (!issue.warning) ADD_FAILURE() << issue.ToString();
    }
    ASSERT_TRUE(gameConfig);

    saveManager = std::make_shared<SaveManager>();
    saveManager->Init(std::make_shared<SaveStoreSerializer>(std::make_shared<engine::SaveStore>((root / "saves").string())));
    progress = saveManager->Load();
    progress->Init(gameConfig);
    progress->CurrentPlayer->LevelProgress = options.levelProgress;

    auto* services = engine::GameObject::Create("Services");
    audio = services->AddComponent<AudioManager>();
    haptics = services->AddComponent<VibrationManager>();
    haptics->SetState(std::make_unique<RecordingHaptics>(&vibrations));
    engine::Injector& injector = engine.GetInjector();
    injector.Bind<GameConfig>(gameConfig);
    injector.BindInstance<AudioManager>(audio);
    injector.BindInstance<VibrationManager>(haptics);
    injector.Bind<ISaveManager>(saveManager);
    injector.Bind<ProgressData>(progress);

    engine.Scenes().SetBuildList({{"Menu", "scenes/Menu.json"}, {"Level", "scenes/Level.json"}});
    ASSERT_TRUE(engine.Scenes().LoadScene("Level"));
    Step();
    manager = engine.FindObjectOfType<GameManager>();
    ASSERT_NE(manager, nullptr);
    player = manager->GetPlayer();
    arena = manager->GetArenaController();
    uiRoot = manager->UIRoot();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(arena, nullptr);
    ASSERT_NE(uiRoot, nullptr);
  }

  // The record as a fresh start of the game would read it from the store.
  std::shared_ptr<ProgressData> SavedRecord() {
    SaveStoreSerializer serializer(std::make_shared<engine::SaveStore>((root / "saves").string()));
    return serializer.Load();
  }

  // Every buffered analytics event of that name, in order.
  std::vector<AnalyticsParameters> Events(const std::string& name) const {
    std::vector<AnalyticsParameters> out;
    for (const auto& e : AnalyticsClient::Shared().Buffered()) {
      if (e.name == name) out.push_back(e.parameters);
    }
    return out;
  }

  // Frames with the input frame begun first, as the platform does.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine::Input::BeginFrame();
      Step();
    }
  }
  void GameSeconds(float seconds) {
    const double until = engine::Time::GameTimeDouble() + seconds;
    int guard = 0;
    while (engine::Time::GameTimeDouble() < until - 1e-9 && guard++ < 100000) Frames(1);
  }

  // A press and a release of the player's finger on the joystick's area.
  void TapJoystick() {
    pointer.Tap(0, {640, 200});
    Frames(2);
  }

  Enemy* SpawnGrunt() {
    Enemy* e = arena->SpawnEnemy();
    EXPECT_NE(e, nullptr);
    return e;
  }

  engine::PhysicsWorld physics;
  engine::NavMesh navMesh;
  engine::RenderSystem render{nullptr};
  engine::UISystem ui;
  engine::ScriptedPointerSource pointer;
  engine::AssetDatabase assets;
  std::filesystem::path root;
  engine::LogCapture log;

  std::shared_ptr<GameConfig> gameConfig;
  std::shared_ptr<SaveManager> saveManager;
  std::shared_ptr<ProgressData> progress;
  AudioManager* audio = nullptr;
  VibrationManager* haptics = nullptr;
  std::vector<int> vibrations;

  GameManager* manager = nullptr;
  Player* player = nullptr;
  ArenaController* arena = nullptr;
  UIGameRoot* uiRoot = nullptr;

 private:
  static Json PickUp(const std::string& name, const Json& component) {
    return {{"$type", "Template"},
            {"root",
             {{"name", name},
              {"layer", "Collectable"},
              {"components",
               {{{"$type", "Rigidbody"}, {"isKinematic", true}},
                {{"$type", "SphereCollider"}, {"radius", 0.3}, {"isTrigger", true}},
                component}}}}};
  }

  void EnemyKind(const std::string& name, float hp) {
    Write("config/" + name + ".json", {{"$type", "EnemyConfig"}, {"_name", name}, {"_hp", hp}, {"_speed", 2},
                                       {"_damage", 3}, {"_attackCooldown", 1}, {"_xpType", "Small"},
                                       {"_dropConfig", "config/gold.json"}});
    Write("templates/" + name + ".json",
          {{"$type", "Template"},
           {"root",
            {{"name", name},
             {"layer", "Enemy"},
             {"components",
              {{{"$type", "Rigidbody"}, {"freezeRotation", true}},
               {{"$type", "SphereCollider"}, {"radius", 0.35}},
               {{"$type", "NavMeshAgent"}, {"radius", 0.45}},
               {{"$type", "Enemy"}, {"_agent", "."}, {"_config", "config/" + name + ".json"}, {"_collider", "."},
                {"_animator", "Visual"}, {"_spriteRenderer", "Visual"}}}},
             {"children",
              {{{"name", "Visual"}, {"components", {{{"$type", "SpriteRenderer"}}, {{"$type", "Animator"}}}}}}}}}});
  }

  void WriteContent(const Options& o) {
    Write("config/rules.json", {{"$type", "BasicGameRulesConfig"}});
    Write("config/xp.json", {{"$type", "XPListConfig"}, {"_xps", {10, 20, 30}}});
    Write("config/common.json", {{"$type", "HeroCommonConfig"}});
    Write("config/hero.json", {{"$type", "HeroConfig"}, {"_id", 1}, {"_commonConfig", "config/common.json"},
                               {"_maxXps", "config/xp.json"}, {"_defaultWeapon", "config/weapons/Bow.json"},
                               {"_attributes", {{"_damageBase", 3}, {"_damageMod", 1}, {"_maxHealthBase", 100},
                                                {"_cooldownMod", 1}, {"_scaleMod", 1}, {"_movingSpeedBase", 5},
                                                {"_movingSpeedMod", 1}, {"_magnetRadiusMod", 1},
                                                {"_xpBoostMod", 1}, {"_goldBoosMod", 1}}}});
    Write("templates/hero.json",
          {{"$type", "Template"},
           {"root",
            {{"name", "Hero"},
             {"layer", "Character"},
             {"components",
              {{{"$type", "Player"}, {"_config", "config/hero.json"}},
               {{"$type", "Rigidbody"}, {"freezeRotation", true}},
               {{"$type", "CapsuleCollider"}, {"radius", 0.4}, {"height", 2}, {"center", {0, 1, 0}}},
               {{"$type", "CapsuleCollider"}, {"radius", 0.6}, {"height", 2}, {"center", {0, 1, 0}}, {"isTrigger", true}},
               {{"$type", "PlayerKeyBoardControls"}},
               {{"$type", "PlayerJoyStickControls"}}}},
             {"children",
              {{{"name", "Magnet"}, {"layer", "Magnet"}, {"scale", {2, 2, 2}},
                {"components", {{{"$type", "SphereCollider"}, {"radius", 1}, {"isTrigger", true}}, {{"$type", "MagnetCollider"}}}}},
               {{"name", "Visual"}, {"components", {{{"$type", "SpriteRenderer"}}, {{"$type", "Animator"}}}}}}}}}});
    Write("config/gold.json", {{"$type", "DropConfig"}, {"_elements", {{{"_collectableType", "Currency"}, {"_probability", 1}}}}});
    EnemyKind("Grunt", 10);
    EnemyKind("Boss", 50);
    const char* sizes[] = {"Small", "Medium", "Large"};
    Json crystals = Json::array();
    for (const char* size : sizes) {
      const std::string path = std::string("templates/Crystal") + size + ".json";
      Write(path, PickUp(std::string("Crystal") + size, {{"$type", "XPCollectable"}, {"_xpType", size}}));
      crystals.push_back(path);
    }
    Write("templates/Coin.json", PickUp("Coin", {{"$type", "CurrencyCollectable"}}));
    Write("templates/Health.json", PickUp("Health", {{"$type", "HPCollectable"}, {"_value", 20}}));
    Write("templates/MagnetPickUp.json", PickUp("MagnetPickUp", {{"$type", "MagnetCollectable"}}));
    Write("templates/Chest.json", PickUp("Chest", {{"$type", "ChestCollectable"}}));
    Write("config/prefabs.json", {{"$type", "PrefabsConfig"}, {"_xpCollectables", crystals},
                                  {"_magnetCollectable", "templates/MagnetPickUp.json"},
                                  {"_chestCollectable", "templates/Chest.json"},
                                  {"_hpCollectable", "templates/Health.json"},
                                  {"_currencyCollectable", "templates/Coin.json"}});
    Json waves = Json::array();
    for (int i = 0; i < o.waves; ++i) {
      waves.push_back({{"_enemiesPrefabs", {"templates/Grunt.json"}}, {"_interval", 1000}, {"_mobsPerInterval", 0},
                       {"_minimumMobsCount", 0}, {"_bossPrefab", Json::array()}});
    }
    const char* names[] = {"First Field", "Second Field"};
    for (int i = 0; i < 2; ++i) {
      Write("config/scene" + std::to_string(i) + ".json", {{"$type", "SceneDataConfig"}, {"_scene", "scenes/Level.json"}});
      Write("config/arena" + std::to_string(i) + ".json",
            {{"$type", "ArenaConfig"}, {"_id", i + 1}, {"_name", names[i]},
             {"_sceneConfig", "config/scene" + std::to_string(i) + ".json"}, {"_waveDuration", 2},
             {"_circleRadius", 10},
             {"_cycleMultiplyData", {{{"_hpMultiplier", 1}, {"_damageMultiplier", 1}},
                                     {{"_hpMultiplier", 1}, {"_damageMultiplier", 1}},
                                     {{"_hpMultiplier", 2}, {"_damageMultiplier", 2}}}},
             {"_disappearDistance", 100}, {"_disappearCheckTimeInterval", 2}, {"_startMobsCount", 0},
             {"_finalBoss", "templates/Boss.json"}, {"_waves", waves}});
    }
    Json game = {{"$type", "GameConfig"},
                 {"_basicGameRules", "config/rules.json"},
                 {"_prefabsConfig", "config/prefabs.json"},
                 {"_perkStorePriceConfig", "config/rules/PerkStorePrice.json"},
                 {"_sceneLoader", "templates/services/SceneLoader.json"},
                 {"_audioManager", "templates/services/AudioManager.json"},
                 {"_vibrationManager", "templates/services/VibrationManager.json"},
                 {"_globalPerksSet", {"config/perks/global/Might.json"}},
                 {"_arenas", {"config/arena0.json", "config/arena1.json"}},
                 {"_enemyPrefab", "templates/Grunt.json"},
                 {"_heroes", {"templates/hero.json"}}};
    if (o.offers) {
      game["_weapons"] = {"config/weapons/Bow.json", "config/weapons/DeathAura.json", "config/weapons/Molotov.json"};
      game["_inGamePerks"] = {"config/perks/ingame/Power.json", "config/perks/ingame/Armor.json",
                              "config/perks/ingame/Regeneration.json", "config/perks/ingame/Magnet.json"};
    } else {
      // Only the weapon the hero starts with, at its last level soon; no perks.
      game["_weapons"] = Json::array();
      game["_inGamePerks"] = Json::array();
    }
    Write("config/game.json", game);
    Write("scenes/Menu.json", {{"$type", "Scene"}, {"objects", Json::array()}});
    Write("scenes/Level.json",
          {{"$type", "Scene"},
           {"objects",
            {{{"name", "UI"}, {"template", "templates/ui/run/UIGameRoot.json"}},
             {{"name", "Main Camera"}, {"position", {0, 19, -15}}, {"rotation", {52, 0, 0}},
              {"components", {{{"$type", "Camera"}, {"main", true}}}}},
             {{"name", "Follow"}, {"rotation", {52, 0, 0}}, {"active", false},
              {"components", {{{"$type", "FollowCamera"}, {"offset", {0, 19, -15}}}}}},
             {{"name", "Ground"}, {"layer", "Ground"}, {"position", {0, -0.5, 0}},
              {"components", {{{"$type", "BoxCollider"}, {"size", {80, 1, 80}}},
                              {{"$type", "NavMeshSurface"}, {"obstacleLayers", 128},
                               {"settings", {{"agentRadius", 0.4}, {"cellSize", 0.5}}}}}}},
             {{"name", "Pool"}, {"components", {{{"$type", "PoolManager"}}}}},
             {{"name", "Arena"}, {"components", {{{"$type", "ArenaController"}, {"_enemiesSpawnPixelsOffset", 50}}}}},
             {{"name", "HitSound"}, {"components", {{{"$type", "HitSoundManager"}}}}},
             {{"name", "Start"}, {"position", {3, 2, -4}}},
             {{"name", "GameManager"},
              {"components",
               {{{"$type", "GameManager"}, {"_playerStartPosition", "Start"}, {"_gameConfig", "config/game.json"},
                 {"_arena", "Arena"}, {"_enemyHitSoundManager", "HitSound"},
                 {"_magnetCurve", {{"keys", {{0, 0}, {0.5, 1}}}}}, {"_magnetDelay", 0.1}}}}}}}});
  }
};

}  // namespace test
