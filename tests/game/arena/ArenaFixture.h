#pragma once
// A level for the arena's tests: a real engine with physics and a navigation
// mesh over a 120 x 120 ground, a tilted main camera over a 1280 x 720
// screen, a pool, a hero (an object with the magnet child) at the origin and
// an arena controller. The content (rules, drop tables, enemy kinds, enemy
// and pick-up templates, the arena) is written as JSON into the level
// builder's throw-away folder and loaded through its asset database, as the
// game's is.

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/TypeRegistry.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationRegistration.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/Screen.h"
#include "game/arena/ArenaController.h"
#include "game/arena/ArenaRegistration.h"
#include "game/combat/CombatRegistration.h"
#include "game/config/ConfigRegistration.h"
#include "game/foundation/FoundationRegistration.h"
#include "game/foundation/LayerEnum.h"
#include "support/EngineFixture.h"
#include "support/level/LevelBuilder.h"

namespace test {

using engine::Json;
using engine::Vector3;

class ArenaFixture : public EngineFixture {
 protected:
  ArenaFixture() {
    engine::RegisterCoreTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterNavigationTypes();
    engine::RegisterRenderTypes();
    RegisterFoundationTypes();
    RegisterConfigTypes();
    RegisterCombatTypes();
    RegisterArenaTypes();
    // As in the game: the ground is for the navigation mesh only, nothing stands on it.
    for (int layer = 0; layer < 32; ++layer) physics.IgnoreLayerCollision(static_cast<int>(LayerEnum::Ground), layer);
    engine::Screen::SetSize(1280, 720);

    WriteContent();

    camera = support::LevelBuilder::MakeMainCamera();
    ground = support::LevelBuilder::MakeGround(static_cast<int>(LayerEnum::Ground));
    auto* surface = ground->AddComponent<engine::NavMeshSurface>();
    surface->SetObstacleLayers(1u << static_cast<int>(LayerEnum::Obstacle));
    surface->Settings().cellSize = 0.5f;
    surface->Settings().agentRadius = 0.4f;

    pool = engine::GameObject::Create("Pool")->AddComponent<PoolManager>();

    hero = engine::GameObject::Create("Hero");
    hero->SetLayer(static_cast<int>(LayerEnum::Character));
    auto* magnetObject = engine::GameObject::Create("Magnet", hero->GetTransform());
    magnetObject->SetLayer(static_cast<int>(LayerEnum::Magnet));
    magnetObject->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
    magnet = magnetObject->AddComponent<MagnetCollider>();

    arena = engine::GameObject::Create("Arena")->AddComponent<ArenaController>();
    // What the run director does with every spawn: chase the hero, come alive.
    auto revive = [this](Enemy* enemy) {
      enemy->SetTarget(hero->GetTransform());
      enemy->Revive();
    };
    arena->OnSpawnEnemy.Add(revive);
    arena->OnSpawnMiniBoss.Add(revive);
    arena->OnSpawnFinalBoss.Add(revive);
  }

  void Write(const std::string& path, const Json& json) { level.Write(path, json); }

  template <class T>
  std::shared_ptr<T> Load(const std::string& path) {
    engine::LoadReport r;
    auto asset = db.Load<T>(path, r);
    for (const auto& issue : r.Issues()) {
      if (!issue.warning) ADD_FAILURE() << issue.ToString();
    }
    return asset;
  }

  // An enemy kind and its template. `config` fields replace the defaults
  // (10 hit points, speed 2, damage 3, cooldown 1, medium crystal, always a crystal).
  std::string EnemyKind(const std::string& name, const Json& config = Json::object()) {
    Json c = {{"_hp", 10},           {"_speed", 2},
              {"_damage", 3},        {"_attackCooldown", 1},
              {"_xpType", "Medium"}, {"_dropConfig", "drops/Crystal.json"}};
    c.update(config);
    const std::string path = "templates/" + name + ".json";
    level.WriteEnemyKind(name, "enemies/" + name + ".json", path, c);
    return path;
  }

  // An arena whose fields replace these defaults: waves of 60 s, no start
  // enemies, out of range only beyond 100 units, the final boss "Boss", one
  // wave of grunts that never spawns.
  std::shared_ptr<ArenaConfig> Arena(const Json& fields = Json::object()) {
    Json a = {{"$type", "ArenaConfig"},
              {"_sceneConfig", "arenaScene.json"},
              {"_waveDuration", 60},
              {"_circleRadius", 10},
              {"_cycleMultiplyData", {{{"_hpMultiplier", 1}, {"_damageMultiplier", 1}}}},
              {"_disappearDistance", 100},
              {"_disappearCheckTimeInterval", 2},
              {"_startMobsCount", 0},
              {"_finalBoss", "templates/Boss.json"},
              {"_waves", {Wave(1000, 0, 0)}}};
    if (fields.is_object()) a.update(fields);
    static int arenas = 0;
    const std::string path = "arenas/Arena" + std::to_string(arenas++) + ".json";
    Write(path, a);
    return Load<ArenaConfig>(path);
  }

  static Json Wave(float interval, int mobsPerInterval, int minimumMobsCount, const Json& bosses = Json::array(),
                   const Json& enemies = Json::array({"templates/Grunt.json"})) {
    return {{"_enemiesPrefabs", enemies},
            {"_interval", interval},
            {"_mobsPerInterval", mobsPerInterval},
            {"_minimumMobsCount", minimumMobsCount},
            {"_bossPrefab", bosses}};
  }

  // Builds the mesh, then Init, SetupArena and StartArena as the run director does.
  void StartArena(const std::shared_ptr<ArenaConfig>& config, int playingLoop = 0) {
    ASSERT_TRUE(config);
    ASSERT_TRUE(navMesh.Build());
    arena->Init(hero->GetTransform(), gameConfig->PrefabsConfig(), pool, playingLoop);
    arena->SetupArena(engine::AssetRef<GameConfig>(gameConfig, "game.json"),
                      engine::AssetRef<ArenaConfig>(config, config->Path()));
    arena->StartArena();
  }

  // Whether the world point lies outside the camera's picture.
  bool OffScreen(const Vector3& world) const {
    const Vector3 s = camera->WorldToScreenPoint(world);
    return s.z <= 0 || s.x < 0 || s.x > engine::Screen::Width() || s.y < 0 || s.y > engine::Screen::Height();
  }

  support::LevelBuilder level{engine, support::LevelBuilder::ScratchFolder("hf-arena"), {}, {.navigation = true}};
  engine::PhysicsWorld& physics = level.physics;
  engine::NavMesh& navMesh = *level.navMesh;
  engine::AssetDatabase& db = level.assets;
  std::shared_ptr<GameConfig> gameConfig;
  engine::Camera* camera = nullptr;
  engine::GameObject* ground = nullptr;
  PoolManager* pool = nullptr;
  engine::GameObject* hero = nullptr;
  MagnetCollider* magnet = nullptr;
  ArenaController* arena = nullptr;

 private:
  void WriteContent() {
    Write("rules.json", {{"$type", "BasicGameRulesConfig"}, {"_enemyDamagedDuration", 0.5}, {"_chestGoldPerkValue", 25}});
    Write("drops/Crystal.json", {{"$type", "DropConfig"}, {"_elements", {{{"_collectableType", "Xp"}, {"_probability", 1}}}}});
    Write("drops/Nothing.json", {{"$type", "DropConfig"}, {"_elements", Json::array()}});
    EnemyKind("Grunt");
    EnemyKind("MiniBoss", {{"_hp", 100}, {"_xpType", "Large"}});
    EnemyKind("Boss", {{"_hp", 500}, {"_xpType", "Large"}});
    level.WritePickUps("prefabs.json", true);
    Write("arenaScene.json", {{"$type", "SceneDataConfig"}, {"_scene", "scenes/Arena.json"}});
    // The arena reads only the rules and the pick-ups of the game configuration.
    Write("game.json", {{"$type", "GameConfig"}, {"_basicGameRules", "rules.json"}, {"_prefabsConfig", "prefabs.json"}});
    engine::LoadReport ignored;  // the game configuration's own checks want far more than the arena reads
    gameConfig = db.Load<GameConfig>("game.json", ignored);
  }
};

// Records the arena's enemy count in each LateUpdate, after the arena's
// frame work and before the end of the frame.
class LateProbe : public engine::Component {
 public:
  void LateUpdate() override {
    if (arena) counts.push_back(static_cast<int>(arena->EnemyCount()));
  }
  ArenaController* arena = nullptr;
  std::vector<int> counts;
};

}  // namespace test
