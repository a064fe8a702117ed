#pragma once
// The game's meadow level for the whole-frame benchmarks: a headless engine
// with the real physics, navigation, rendering and interface systems, the
// game's content and services, the level scene loaded, its arena stopped
// with no enemies left (so a benchmark places exactly the ones it measures)
// and a hero that cannot fall. Saves go to a folder of the benchmark's own.
// Given a renderer, the world and the interface can be drawn into it.

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/SaveStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/UISystem.h"
#include "game/GameRegistration.h"
#include "game/arena/GameManager.h"
#include "game/combat/PlayerEntityData.h"
#include "game/progress/ProgressData.h"
#include "game/progress/SaveManager.h"
#include "game/progress/SaveStoreSerializer.h"

namespace bench {

class MeadowLevel {
 public:
  // extraRoot: a content folder of the benchmark's own (its templates), or empty.
  MeadowLevel(const std::filesystem::path& saves, const std::filesystem::path& extraRoot = {},
              SDL_Renderer* renderer = nullptr)
      : render(renderer), _saves(saves) {
    ui.SetRenderer(renderer);
    engine::Log::SetQuiet(true);
    RegisterGameTypes();
    engine::Input::Reset();
    engine::Screen::SetSize(1280, 720);
    engine::Random::InitState(1);
    std::filesystem::create_directories(saves);
    assets.SetRoots(ContentRoots(extraRoot));
    engine.Scenes().SetBuilder(&assets);
    for (engine::EngineSystem* s : std::initializer_list<engine::EngineSystem*>{&physics, &navMesh, &render, &ui}) {
      engine.AddSystem(s);
    }
    if (auto settings = assets.Load<engine::PhysicsSettings>("settings/PhysicsSettings.json")) {
      physics.ApplySettings(*settings);
    }
    auto config = assets.Load<GameConfig>("config/GameConfig.json");
    if (!config) return;
    auto saveManager = std::make_shared<SaveManager>();
    saveManager->Init(std::make_shared<SaveStoreSerializer>(std::make_shared<engine::SaveStore>(saves.string())));
    auto progress = std::make_shared<ProgressData>();
    progress->Init(config);
    engine.GetInjector().Bind<GameConfig>(config);
    engine.GetInjector().Bind<ISaveManager>(saveManager);
    engine.GetInjector().Bind<ProgressData>(progress);
    engine.Scenes().SetBuildList({{"Meadow", "scenes/Meadow.json"}});
    engine.Scenes().LoadScene("Meadow");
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
  ~MeadowLevel() {
    engine.RemoveSystem(&ui);
    engine.RemoveSystem(&render);
    engine.RemoveSystem(&navMesh);
    engine.RemoveSystem(&physics);
    std::error_code ec;
    std::filesystem::remove_all(_saves, ec);
  }

  engine::AssetDatabase assets;  // outlives the world made from it
  engine::Engine engine;
  engine::PhysicsWorld physics;
  engine::NavMesh navMesh;
  engine::RenderSystem render;
  engine::UISystem ui;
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

  std::filesystem::path _saves;
};

}  // namespace bench
