#pragma once
// The game's meadow level for the whole-frame benchmarks: a headless engine
// with the real physics, navigation, rendering and interface systems, the
// game's content and services, the level scene loaded, its arena stopped
// with no enemies left (so a benchmark places exactly the ones it measures)
// and a hero that cannot fall. Saves go to a folder of the benchmark's own.
// Given a renderer, the world and the interface can be drawn into it. The
// level is put together by the level builder the test fixtures use.

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/render/Screen.h"
#include "game/GameRegistration.h"
#include "game/arena/GameManager.h"
#include "game/combat/PlayerEntityData.h"
#include "game/config/GameConfig.h"
#include "support/level/LevelBuilder.h"

namespace bench {

class MeadowLevel {
 public:
  // extraRoot: a content folder of the benchmark's own (its templates), or empty.
  MeadowLevel(const std::filesystem::path& saves, const std::filesystem::path& extraRoot = {},
              SDL_Renderer* renderer = nullptr)
      : level(engine, saves, ContentRoots(extraRoot), {.navigation = true, .render = true, .ui = true}, renderer) {
    if (auto settings = assets.Load<engine::PhysicsSettings>("settings/PhysicsSettings.json")) {
      physics.ApplySettings(*settings);
    }
    auto config = assets.Load<GameConfig>("config/GameConfig.json");
    if (!config) return;
    level.BindProgress(config);
    level.LoadScene("Meadow", {{"Meadow", "scenes/Meadow.json"}});
    engine.Frame(1.0f / 60.0f);
    manager = engine.FindObjectOfType<GameManager>();
    if (!manager || !manager->GetPlayer()) return;
    hero = manager->GetPlayer();
    arena = manager->GetArenaController();
    // The arena's start enemies go and its waves stop (and with them the
    // hero's weapons).
    arena->Pause();
    arena->KillAllEnemies();
    hero->State().SetHp(1e12f);
    started = true;
  }

  engine::Engine engine;

 private:
  // What comes before the level: quiet logs, every type, fresh input, the
  // screen and the seed.
  static bool Prepare() {
    engine::Log::SetQuiet(true);
    RegisterGameTypes();
    engine::Input::Reset();
    engine::Screen::SetSize(1280, 720);
    engine::Random::InitState(1);
    return true;
  }
  bool _prepared = Prepare();

 public:
  // The saves folder is the level's own folder.
  support::LevelBuilder level;
  engine::AssetDatabase& assets = level.assets;
  engine::PhysicsWorld& physics = level.physics;
  engine::NavMesh& navMesh = *level.navMesh;
  engine::RenderSystem& render = *level.render;
  engine::UISystem& ui = *level.ui;
  GameManager* manager = nullptr;
  ArenaController* arena = nullptr;
  Player* hero = nullptr;
  bool started = false;

 private:
  // The authored content beside the sources, the build's generated content,
  // and the benchmark's own folder.
  static std::vector<std::string> ContentRoots(const std::filesystem::path& extra) {
    namespace fs = std::filesystem;
    // The build names the authored folder: a compiler cache may compile with
    // relative paths, so __FILE__ cannot be relied on to find it.
    const fs::path source = HF_BENCH_CONTENT_DIR;
    char* base = SDL_GetBasePath();
    const fs::path generated = (fs::path(base ? base : ".") / ".." / "content").lexically_normal();
    SDL_free(base);
    std::vector<std::string> roots = {source.string(), generated.string()};
    if (!extra.empty()) roots.push_back(extra.string());
    return roots;
  }
};

}  // namespace bench
