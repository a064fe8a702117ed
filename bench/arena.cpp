// The whole simulated frame of a run in the game's meadow level, headless
// and without drawing: arena, enemies, pick-ups, hero, physics, navigation,
// animation and the interface's layout. N live enemies chase the hero over
// 5,000 experience crystals lying on the ground; the row with N = 0 (the
// level with its crystals and no enemies) is the reference the others are
// read against, and us_per_enemy shows how the cost per enemy grows with N.
//
// The hero stands still with its weapons off and cannot fall, and the
// arena's waves are stopped, so that N stays N for the whole measurement.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>

#include "app/TypesSetup.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/SaveStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/UISystem.h"
#include "game/arena/GameManager.h"
#include "game/hero/PlayerEntityData.h"
#include "game/progress/ProgressData.h"
#include "game/progress/SaveManager.h"
#include "game/progress/SaveStoreSerializer.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCrystals = 5000;
constexpr int kWarmUpFrames = 120;

// The authored content beside the sources, and the build's generated content.
std::vector<std::string> ContentRoots() {
  const fs::path source = fs::path(__FILE__).parent_path().parent_path() / "content";
  char* base = SDL_GetBasePath();
  const fs::path generated = (fs::path(base ? base : ".") / ".." / "content").lexically_normal();
  SDL_free(base);
  return {source.string(), generated.string()};
}

// The meadow level with its services, N enemies and the crystals.
struct Level {
  engine::AssetDatabase assets;  // outlives the world made from it
  engine::Engine engine;
  engine::PhysicsWorld physics;
  engine::NavMesh navMesh;
  engine::RenderSystem render{nullptr};
  engine::UISystem ui;
  fs::path saves;
  ArenaController* arena = nullptr;
  bool ok = false;

  explicit Level(int enemies) {
    engine::Log::SetQuiet(true);
    RegisterAllTypes();
    engine::Input::Reset();
    engine::Screen::SetSize(1280, 720);
    engine::Random::InitState(1);
    assets.SetRoots(ContentRoots());
    engine.Scenes().SetBuilder(&assets);
    for (engine::EngineSystem* s : std::initializer_list<engine::EngineSystem*>{&physics, &navMesh, &render, &ui}) {
      engine.AddSystem(s);
    }
    if (auto settings = assets.Load<engine::PhysicsSettings>("settings/PhysicsSettings.json")) {
      physics.ApplySettings(*settings);
    }
    auto config = assets.Load<GameConfig>("config/GameConfig.json");
    if (!config) return;
    saves = fs::temp_directory_path() / ("hf-bench-arena-" + std::to_string(::getpid()));
    fs::create_directories(saves);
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
    auto* manager = engine.FindObjectOfType<GameManager>();
    if (!manager || !manager->GetPlayer()) return;
    Player* hero = manager->GetPlayer();
    arena = manager->GetArenaController();
    // Exactly N enemies: the arena's start enemies go, the waves stop (and
    // with them the hero's weapons), and no enemy strays out of range.
    arena->Pause();
    arena->KillAllEnemies();
    hero->State().SetHp(1e12f);
    for (int i = 0; i < enemies; ++i) {
      if (Enemy* e = arena->SpawnEnemy()) e->SetMaxDistance(1000.0f, 2.0f);
    }
    // Crystals over the open ground around the hero, beyond its magnet.
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> coord(-40.0f, 40.0f);
    for (int i = 0; i < kCrystals;) {
      const engine::Vector3 p(coord(rng), 0, coord(rng));
      if (glm::length(p) < 6.0f) continue;
      arena->CreateCollectable(CollectableType::Xp, p, XPCrystalType::Small, 0);
      ++i;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) engine.Frame(1.0f / 60.0f);
    ok = true;
  }
  ~Level() {
    engine.RemoveSystem(&ui);
    engine.RemoveSystem(&render);
    engine.RemoveSystem(&navMesh);
    engine.RemoveSystem(&physics);
    std::error_code ec;
    fs::remove_all(saves, ec);
  }
};

void ArenaFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Level level(n);
  if (!level.ok) {
    state.SkipWithError("the meadow level did not start");
    return;
  }
  using Clock = std::chrono::steady_clock;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    level.engine.Frame(1.0f / 60.0f);
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  const size_t alive = level.arena->EnemyCount();
  const double frames = static_cast<double>(state.iterations());
  state.counters["enemies"] = static_cast<double>(alive);
  state.counters["crystals"] = static_cast<double>(level.arena->CollectableCount());
  state.counters["ms_per_frame"] = seconds * 1e3 / frames;
  // The whole frame shared out over the enemies; read against the N = 0 row
  // for what each enemy adds.
  if (alive > 0) state.counters["us_per_enemy"] = seconds * 1e6 / frames / static_cast<double>(alive);
}
BENCHMARK(ArenaFrame)
    ->Name("BM_Arena/Frame")
    ->Arg(0)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(5000)
    ->Iterations(240)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
