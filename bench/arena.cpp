// The whole simulated frame of a run in the game's meadow level, headless
// and without drawing: arena, enemies, pick-ups, hero, physics, navigation,
// animation and the interface's layout. N live enemies chase the hero over
// 5,000 experience crystals lying on the ground; the row with N = 0 (the
// level with its crystals and no enemies) is the reference the others are
// read against, and us_per_enemy shows how the cost per enemy grows with N.
//
// The hero stands still with its weapons off and cannot fall, and the
// arena's waves are stopped, so that N stays N for the whole measurement.
// The time scale is held at 1: a level-up (the crowd may push the hero into
// crystals) would otherwise freeze frames and leave their fixed steps out;
// fixed_steps shows how many steps a frame ran.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "MeadowLevel.h"
#include "engine/core/Time.h"
#include "game/arena/ArenaController.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCrystals = 5000;
constexpr int kWarmUpFrames = 120;

// Counts the fixed steps that the frames run.
class StepCounter : public engine::Component {
 public:
  void FixedUpdate() override { ++steps; }
  long long steps = 0;
};

// The meadow level with N enemies and the crystals.
struct Level : bench::MeadowLevel {
  bool ok = false;
  StepCounter* counter = nullptr;

  explicit Level(int enemies)
      : MeadowLevel(fs::temp_directory_path() / ("hf-bench-arena-" + std::to_string(::getpid()))) {
    if (!started) return;
    // Exactly N enemies, none of which strays out of range.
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
    counter = engine::GameObject::Create("Steps")->AddComponent<StepCounter>();
    for (int i = 0; i < kWarmUpFrames; ++i) Frame();
    ok = true;
  }

  void Frame() {
    engine::Time::SetTimeScale(1.0f);
    engine.Frame(1.0f / 60.0f);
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
  const long long steps0 = level.counter->steps;
  for (auto _ : state) {
    const auto start = Clock::now();
    level.Frame();
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  const size_t alive = level.arena->EnemyCount();
  const double frames = static_cast<double>(state.iterations());
  state.counters["enemies"] = static_cast<double>(alive);
  state.counters["crystals"] = static_cast<double>(level.arena->CollectableCount());
  state.counters["ms_per_frame"] = seconds * 1e3 / frames;
  state.counters["fixed_steps"] = static_cast<double>(level.counter->steps - steps0) / frames;
  state.counters["contacts"] = level.physics.SolidContactCount();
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
