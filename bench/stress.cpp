// The whole frame of a run under thousands of things at once, in the game's
// meadow level: N enemies chasing the hero (that cannot die, so that N stays
// N), 5,000 experience crystals lying around it and P arrows criss-crossing
// the crowd, hitting it and raising damage numbers (StressLoad, the same load
// `--scene stress` shows in the window). The time scale is held at 1, so
// every frame runs its fixed steps (0.02 s of game time in frames of 1/60 s:
// five frames, four steps).
//
//   BM_Stress/Frame/N/P   the simulated frame, headless, drawing nothing;
//                         N = 0 (the crystals alone, and the arrows) is the
//                         reference the other rows are read against
//   BM_Stress/Drawn/N/P   the same frame, then the world and the interface
//                         drawn into the offscreen renderer and presented:
//                         sim_ms and draw_ms apart
//   BM_Stress/Floor/N/P   the reference of the drawn rows: the triangles of
//                         one drawn frame drawn again in one call
//
// Counters: ms_per_frame (simulation, wall clock), cpu_ms (the same in the
// thread's own processor time, which a busy shared machine does not
// inflate), fixed_steps per frame, us_per_enemy (the whole frame's cpu_ms
// shared out over the enemies), and at the end: solid contacts in Box2D,
// trigger pairs, visible damage numbers, enemy hits per frame.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "MeadowLevel.h"
#include "app/StressLoad.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "game/arena/ArenaController.h"
#include "game/ui/run/UITextPopup.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWarmUpFrames = 120;

// Seconds of processor time this thread has used.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
constexpr float kFrame = 1.0f / 60.0f;

// The offscreen window and renderer of the drawn rows, made once.
engine::Platform* ThePlatform() {
  static engine::Platform platform;
  static bool tried = false, ok = false;
  if (!tried) {
    tried = true;
    engine::PlatformOptions o;
    o.headless = true;
    o.width = 1280;
    o.height = 720;
    std::string error;
    ok = platform.Init(o, error);
    if (!ok) std::fprintf(stderr, "no offscreen renderer: %s\n", error.c_str());
  }
  return ok ? &platform : nullptr;
}

struct Level : bench::MeadowLevel {
  StressLoad* load = nullptr;

  Level(int enemies, int projectiles, SDL_Renderer* renderer)
      : MeadowLevel(fs::temp_directory_path() / ("hf-bench-stress-" + std::to_string(::getpid())), {}, renderer) {
    if (!started) return;
    StressOptions o;
    o.enemies = enemies;
    o.projectiles = projectiles;
    auto* go = engine::GameObject::Create("Stress");
    load = go->AddComponent<StressLoad>();
    load->SetOptions(o);
    if (!load->SetUp()) {
      load = nullptr;
      return;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) Frame();
  }

  void Frame() {
    engine::Time::SetTimeScale(1.0f);
    engine.Frame(kFrame);
  }

  int VisibleNumbers() {
    int n = 0;
    for (UITextPopup* p : engine.FindObjectsOfType<UITextPopup>()) n += p->GetGameObject()->IsActiveInHierarchy() ? 1 : 0;
    return n;
  }
};

void Report(benchmark::State& state, Level& level, double simSeconds, double cpuSeconds, long long steps,
            long long hits) {
  const double frames = static_cast<double>(state.iterations());
  const size_t alive = level.arena->EnemyCount();
  state.counters["ms_per_frame"] = simSeconds * 1e3 / frames;
  state.counters["cpu_ms"] = cpuSeconds * 1e3 / frames;
  state.counters["fixed_steps"] = static_cast<double>(steps) / frames;
  if (alive > 0) state.counters["us_per_enemy"] = cpuSeconds * 1e6 / frames / static_cast<double>(alive);
  state.counters["enemies"] = static_cast<double>(alive);
  state.counters["projectiles"] = level.load->LiveProjectiles();
  state.counters["contacts"] = level.physics.SolidContactCount();
  state.counters["triggers"] = level.physics.TriggerPairCount();
  state.counters["numbers"] = level.VisibleNumbers();
  state.counters["hits"] = static_cast<double>(hits) / frames;
}

void StressFrame(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), nullptr);
  if (!level.load) {
    state.SkipWithError("the meadow level did not start");
    return;
  }
  const long long steps0 = level.load->FixedSteps(), hits0 = level.load->Hits();
  double seconds = 0, cpu = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    const double cpu0 = ThreadSeconds();
    level.Frame();
    cpu += ThreadSeconds() - cpu0;
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  Report(state, level, seconds, cpu, level.load->FixedSteps() - steps0, level.load->Hits() - hits0);
}
BENCHMARK(StressFrame)
    ->Name("BM_Stress/Frame")
    ->ArgNames({"", ""})
    ->Args({0, 0})
    ->Args({0, 1000})
    ->Args({500, 1000})
    ->Args({2000, 0})
    ->Args({2000, 1000})
    ->Args({5000, 0})
    ->Args({5000, 1000})
    ->Iterations(240)
    ->Unit(benchmark::kMillisecond);

void StressDrawn(benchmark::State& state) {
  engine::Platform* platform = ThePlatform();
  if (!platform) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  Level level(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), platform->Renderer());
  if (!level.load) {
    state.SkipWithError("the meadow level did not start");
    return;
  }
  level.render.SetDrawEveryFrame(false);
  // The warm-up drew its frames without presenting them; hand them over
  // now, so that the first timed present draws its own frame only.
  SDL_RenderPresent(platform->Renderer());
  const long long steps0 = level.load->FixedSteps(), hits0 = level.load->Hits();
  double sim = 0, draw = 0, simCpu = 0, drawCpu = 0, worldCpu = 0, uiCpu = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const double c0 = ThreadSeconds();
    level.Frame();
    const auto t1 = Clock::now();
    const double c1 = ThreadSeconds();
    level.render.DrawNow();
    const double c2 = ThreadSeconds();
    level.ui.Draw();
    const double c3 = ThreadSeconds();
    SDL_RenderPresent(platform->Renderer());
    simCpu += c1 - c0;
    worldCpu += c2 - c1;
    uiCpu += c3 - c2;
    drawCpu += ThreadSeconds() - c1;
    sim += std::chrono::duration<double>(t1 - t0).count();
    draw += std::chrono::duration<double>(Clock::now() - t1).count();
  }
  Report(state, level, sim, simCpu, level.load->FixedSteps() - steps0, level.load->Hits() - hits0);
  // The drawing's wall time includes the driver's rasterising threads;
  // draw_cpu_ms is the part on this thread.
  state.counters["draw_ms"] = draw * 1e3 / static_cast<double>(state.iterations());
  state.counters["draw_cpu_ms"] = drawCpu * 1e3 / static_cast<double>(state.iterations());
  // Its parts on this thread: the world's sprites, the interface (numbers
  // included); the rest of draw_cpu_ms is the present.
  state.counters["world_cpu_ms"] = worldCpu * 1e3 / static_cast<double>(state.iterations());
  state.counters["ui_cpu_ms"] = uiCpu * 1e3 / static_cast<double>(state.iterations());
  state.counters["draw_calls"] = level.render.LastStats().drawCalls + level.ui.Batch().LastDrawCalls();
  state.counters["quads"] = (level.render.LastStats().triangles + level.ui.Batch().LastTriangles()) / 2;
}
// The loads of the drawn rows and of their floor.
void DrawnLoads(benchmark::internal::Benchmark* b) {
  b->ArgNames({"", ""})->Args({0, 1000})->Args({2000, 1000})->Args({5000, 1000});
  b->Iterations(120)->Unit(benchmark::kMillisecond);
}
BENCHMARK(StressDrawn)->Name("BM_Stress/Drawn")->Apply(DrawnLoads);

// The floor under the drawn rows: the triangles one drawn frame of that
// load hands the driver (sprites and interface, captured once), drawn again
// as they are but in one call with one texture, and presented. It is what
// the driver needs at best to fill the same pixels with the same blending;
// a drawn row's draw_ms reads as a ratio to it.
void StressFloor(benchmark::State& state) {
  engine::Platform* platform = ThePlatform();
  if (!platform) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  SDL_Renderer* renderer = platform->Renderer();
  std::vector<SDL_Vertex> frame;
  SDL_Texture* page = nullptr;
  {
    Level level(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), renderer);
    if (!level.load) {
      state.SkipWithError("the meadow level did not start");
      return;
    }
    level.render.SetDrawEveryFrame(false);
    level.Frame();
    level.render.SetCapture(&frame);
    level.ui.Batch().SetCapture(&frame);
    level.render.DrawNow();
    level.ui.Draw();
    level.render.SetCapture(nullptr);
    level.ui.Batch().SetCapture(nullptr);
    SDL_RenderPresent(renderer);
    // One texture the size of a sprite page, made here so that it outlives the level.
    page = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1024, 1024);
    std::vector<Uint32> pixels(1024 * 1024, 0x80ffffffu);
    SDL_UpdateTexture(page, nullptr, pixels.data(), 1024 * 4);
    SDL_SetTextureBlendMode(page, SDL_BLENDMODE_BLEND);
  }
  double draw = 0, drawCpu = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const double c0 = ThreadSeconds();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderGeometry(renderer, page, frame.data(), static_cast<int>(frame.size()), nullptr, 0);
    SDL_RenderPresent(renderer);
    drawCpu += ThreadSeconds() - c0;
    draw += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  SDL_DestroyTexture(page);
  state.counters["draw_ms"] = draw * 1e3 / static_cast<double>(state.iterations());
  state.counters["draw_cpu_ms"] = drawCpu * 1e3 / static_cast<double>(state.iterations());
  state.counters["draw_calls"] = 1;
  state.counters["quads"] = static_cast<double>(frame.size()) / 6;
}
BENCHMARK(StressFloor)->Name("BM_Stress/Floor")->Apply(DrawnLoads);

}  // namespace

BENCHMARK_MAIN();
