#pragma once
// A level for the run director's tests, loaded as the game loads one: a
// scene file with the run interface of the game's content, cameras, ground
// with a navigation mesh, the pool, the arena, the hit-sound volley and the
// run director, and the services the installer would bind: the progress
// record kept in a real save store in the level builder's throw-away folder
// (the level's content lies there too), a haptics service
// whose device records what reaches it, and the audio service. The run's
// configuration (a hero with an experience list of 10, 20, 30; a grunt and
// a boss that always drop gold; two arenas of short waves) is written as
// JSON beside the scene; weapons and perks are the game's own.
//
// Frames are stepped by hand; each begins the input frame as the platform
// would, and a scripted pointer stands in for the player's finger.

#include <gtest/gtest.h>

#include <memory>
#include <string>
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
#include "game/arena/LevelRegistration.h"
#include "game/combat/PlayerEntityData.h"
#include "game/hero/Player.h"
#include "game/progress/ProgressData.h"
#include "game/progress/SaveManager.h"
#include "game/progress/SaveStoreSerializer.h"
#include "game/services/AnalyticsClient.h"
#include "game/services/AudioManager.h"
#include "game/services/VibrationManager.h"
#include "support/EngineFixture.h"
#include "support/level/LevelBuilder.h"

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
    RegisterLevelTypes();
    engine::Input::Reset();
    engine::Time::SetTimeScale(1);
    engine::Screen::SetSize(1280, 720);
    AnalyticsClient::Shared().Reset();
    ui.SetPointerSource(&pointer);
  }

  ~GameManagerFixture() override {
    engine::Time::SetTimeScale(1);
    engine::Input::Reset();
    AnalyticsClient::Shared().Reset();
  }

  void Write(const std::string& path, const Json& json) { level.Write(path, json); }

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

    level.BindProgress(gameConfig);
    saveManager = level.saveManager;
    progress = level.progress;
    progress->CurrentPlayer->LevelProgress = options.levelProgress;

    auto* services = engine::GameObject::Create("Services");
    audio = services->AddComponent<AudioManager>();
    haptics = services->AddComponent<VibrationManager>();
    haptics->SetState(std::make_unique<RecordingHaptics>(&vibrations));
    engine::Injector& injector = engine.GetInjector();
    injector.BindInstance<AudioManager>(audio);
    injector.BindInstance<VibrationManager>(haptics);

    ASSERT_TRUE(level.LoadScene("Level", {{"Menu", "scenes/Menu.json"}, {"Level", "scenes/Level.json"}}));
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
    SaveStoreSerializer serializer(std::make_shared<engine::SaveStore>((level.Folder() / "saves").string()));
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

  support::LevelBuilder level{engine, support::LevelBuilder::ScratchFolder("hf-run"), {ContentDir()},
                           {.navigation = true, .render = true, .ui = true}};
  engine::PhysicsWorld& physics = level.physics;
  engine::NavMesh& navMesh = *level.navMesh;
  engine::RenderSystem& render = *level.render;
  engine::UISystem& ui = *level.ui;
  engine::ScriptedPointerSource pointer;
  engine::AssetDatabase& assets = level.assets;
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
  void EnemyKind(const std::string& name, float hp) {
    level.WriteEnemyKind(name, "config/" + name + ".json", "templates/" + name + ".json",
                         {{"_hp", hp}, {"_speed", 2}, {"_damage", 3}, {"_attackCooldown", 1},
                          {"_xpType", "Small"}, {"_dropConfig", "config/gold.json"}});
  }

  void WriteContent(const Options& o) {
    Write("config/rules.json", {{"$type", "BasicGameRulesConfig"}});
    Write("config/xp.json", {{"$type", "XPListConfig"}, {"_xps", {10, 20, 30}}});
    Write("config/common.json", {{"$type", "HeroCommonConfig"}});
    Write("config/hero.json", support::LevelBuilder::HeroConfig({}, "config/weapons/Bow.json"));
    Write("templates/hero.json",
          support::LevelBuilder::HeroTemplate(
              "config/hero.json", {{"components", {{{"$type", "SpriteRenderer"}}, {{"$type", "Animator"}}}}}));
    Write("config/gold.json", {{"$type", "DropConfig"}, {"_elements", {{{"_collectableType", "Currency"}, {"_probability", 1}}}}});
    EnemyKind("Grunt", 10);
    EnemyKind("Boss", 50);
    level.WritePickUps("config/prefabs.json", false);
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
