// One step of a flock of N units, the neighbour search included, in the
// same run:
//   BM_Flock/Main/N                SFlock: unit after unit on the main thread,
//                                  every unit tested against every other
//   BM_Flock/Jobs/N/T              JobsFlock: MoveJob over all units on T
//                                  threads (1, and every hardware thread),
//                                  neighbours through the uniform grid
//   BM_Flock/Jobs/AllPairs/N/T     the same job testing every pair: what the
//                                  grid saves
// The units spread at about one per square unit (the half extents grow with
// the square root of N) with rule radii 3, 1 and 2, as a crowd that fills the
// ground. A flock draws together as it steps, which makes later steps
// dearer, so every variant replays the same 200 steps from the same start,
// putting the units back (untimed) every 200 steps. The obstacle rule is off
// (no obstacle layer) so that both flocks follow the same four rules.
// best_ms is a job flock's quickest single step: on a busy machine, the
// closest to what the step costs when its threads have the cores to
// themselves. all_cpu_ms is the CPU time of all threads per step, waiting
// included: against T = 1, what running on T threads adds to the work.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <memory>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/JobSystem.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/crowd/CrowdRegistration.h"
#include "game/crowd/FlockNeighbourGrid.h"
#include "game/crowd/JobsFlock.h"
#include "game/crowd/JobsFlockUnit.h"
#include "game/crowd/SFlock.h"
#include "game/crowd/SFlockUnit.h"

namespace {

constexpr int kReplay = 200;
constexpr float kStep = 1.0f / 60;

// The flock's fields as a content file gives them.
engine::Json Tuning(int units) {
  const float extent = 0.6f * std::sqrt(static_cast<float>(units));
  return {{"flockSize", units},
          {"spawnBounds", {extent, 0, extent}},
          {"_minSpeed", 1},
          {"_maxSpeed", 3},
          {"_cohesionDistance", 3},
          {"_avoidanceDistance", 1},
          {"_aligementDistance", 2},
          {"_boundsDistance", std::min(100.0f, extent)},
          {"_cohesionWeight", 1},
          {"_avoidanceWeight", 2},
          {"_aligementWeight", 1},
          {"_boundsWeight", 1}};
}

template <class Flock>
void SetFields(Flock& flock, const engine::Json& json) {
  engine::LoadReport report;
  engine::Archive a = engine::Archive::ForLoad(json, report, "bench", "", nullptr, nullptr);
  a.VisitObject(&json, nullptr, flock);
}

// A scene with one flock of N units, spawned from a seeded start.
template <class Flock, class Unit>
struct Bench {
  engine::Engine engine;
  Flock* flock = nullptr;
  std::vector<engine::Transform*> units;
  std::vector<engine::Vector3> positions;
  std::vector<engine::Quaternion> rotations;

  explicit Bench(int n) {
    engine.Scenes().CreateScene("Bench");
    RegisterCrowdTypes();
    engine::Random::InitState(7);
    auto* root = engine::GameObject::CreateTemplateObject("Unit");
    root->AddComponent<Unit>();
    auto tpl = std::make_shared<engine::Template>();
    tpl->SetRoot(root);
    flock = engine::GameObject::Create("Flock")->template AddComponent<Flock>();
    SetFields(*flock, Tuning(n));
    flock->flockUnitPrefab = engine::AssetRef<engine::Template>(tpl);
    flock->SetEnabled(false);  // stepped by the benchmark alone
    flock->Start();
    engine.StepFrames(1, kStep);  // the frame delta the main-thread flock reads
    for (const auto& u : flock->allUnits()) {
      units.push_back(u->GetTransform());
      positions.push_back(u->GetTransform()->GetPosition());
      rotations.push_back(u->GetTransform()->GetRotation());
    }
  }
  // Back to the start. The units' speeds and spring states drift too, but
  // they stay within the same bounds, which is what the cost depends on.
  void Restart() {
    for (size_t i = 0; i < units.size(); ++i) {
      units[i]->SetPosition(positions[i]);
      units[i]->SetRotation(rotations[i]);
    }
  }
};

// The CPU time of every thread of the process so far, in milliseconds.
double ProcessCpuMs() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
  return ms(r.ru_utime) + ms(r.ru_stime);
}

void Main(benchmark::State& state) {
  Bench<SFlock, SFlockUnit> bench(static_cast<int>(state.range(0)));
  int step = 0;
  for (auto _ : state) {
    if (++step == kReplay) {
      state.PauseTiming();
      bench.Restart();
      step = 0;
      state.ResumeTiming();
    }
    bench.flock->Update();
  }
  state.counters["units"] = static_cast<double>(state.range(0));
}

void RunJobs(benchmark::State& state, bool grid) {
  Bench<JobsFlock, JobsFlockUnit> bench(static_cast<int>(state.range(0)));
  bench.flock->SetUseNeighbourGrid(grid);
  const int threads = static_cast<int>(state.range(1));
  engine::JobSystem::SetThreadCount(threads);
  int step = 0;
  double best = 1e30;
  const double cpuStart = ProcessCpuMs();
  for (auto _ : state) {
    if (++step == kReplay) {
      state.PauseTiming();
      bench.Restart();
      step = 0;
      state.ResumeTiming();
    }
    const auto start = std::chrono::steady_clock::now();
    bench.flock->Step(kStep);
    best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  engine::JobSystem::SetThreadCount(0);
  state.counters["best_ms"] = best;
  state.counters["all_cpu_ms"] = (ProcessCpuMs() - cpuStart) / static_cast<double>(state.iterations());
  state.counters["units"] = static_cast<double>(state.range(0));
  state.counters["threads"] = threads;
}

// The neighbour grid's build alone, over a flock's spawn positions.
void Grid(benchmark::State& state) {
  Bench<JobsFlock, JobsFlockUnit> bench(static_cast<int>(state.range(0)));
  FlockNeighbourGrid grid;
  for (auto _ : state) {
    grid.Build(bench.positions, 3);
    benchmark::DoNotOptimize(grid.SortedPositions().data());
  }
  state.counters["units"] = static_cast<double>(state.range(0));
}

void Jobs(benchmark::State& state) { RunJobs(state, true); }
void JobsAllPairs(benchmark::State& state) { RunJobs(state, false); }

void Register() {
  const int all = engine::JobSystem::HardwareThreads();
  for (int n : {500, 2000, 10000}) {
    benchmark::RegisterBenchmark("BM_Flock/Main", Main)->Arg(n)->Unit(benchmark::kMillisecond)->UseRealTime();
  }
  for (int n : {500, 2000, 10000}) {
    for (int t : {1, all}) {
      benchmark::RegisterBenchmark("BM_Flock/Jobs", Jobs)->Args({n, t})->Unit(benchmark::kMillisecond)->UseRealTime();
    }
  }
  for (int n : {2000, 10000}) {
    benchmark::RegisterBenchmark("BM_Flock/Grid", Grid)->Arg(n)->Unit(benchmark::kMicrosecond);
  }
  for (int n : {500, 2000, 10000}) {
    for (int t : {1, all}) {
      benchmark::RegisterBenchmark("BM_Flock/Jobs/AllPairs", JobsAllPairs)
          ->Args({n, t})
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Register();
  // Extra thread counts for a scaling curve: HF_FLOCK_THREADS="2 4 8".
  if (const char* extra = std::getenv("HF_FLOCK_THREADS")) {
    std::istringstream in(extra);
    for (int t; in >> t;) {
      for (int n : {2000, 10000}) {
        benchmark::RegisterBenchmark("BM_Flock/Jobs", Jobs)->Args({n, t})->Unit(benchmark::kMillisecond)->UseRealTime();
      }
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
