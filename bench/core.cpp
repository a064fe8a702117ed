// Hot paths of the engine core and the object pool, each beside its
// reference in the same run so that the result reads as a ratio.

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "game/foundation/FoundationRegistration.h"
#include "game/foundation/PoolManager.h"

namespace {

struct World {
  engine::Engine engine;
  World() {
    engine.Scenes().CreateScene("Bench");
    RegisterFoundationTypes();
  }
};

// Takes all N copies of a pool of N, then returns them.
template <bool Fast>
void PoolTake(benchmark::State& state) {
  World w;
  const int n = static_cast<int>(state.range(0));
  auto* tpl = engine::GameObject::Create("Crystal");
  tpl->SetActive(false);
  auto* manager = engine::GameObject::Create("Pools")->AddComponent<PoolManager>();
  PoolController* pool = manager->CreatePool(tpl, n);
  std::vector<engine::GameObject*> taken(n);
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) taken[i] = Fast ? pool->Get() : pool->GetByWalk();
    for (int i = 0; i < n; ++i) pool->Return(taken[i]);
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["ns_per_take"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(PoolTake<false>)->Name("BM_PoolTake/Linear")->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(PoolTake<true>)->Name("BM_PoolTake/Fast")->Arg(100)->Arg(2000)->Arg(100000)->Unit(benchmark::kMicrosecond);

class Ticker : public engine::Component {
 public:
  void Update() override { ++ticks; }
  int ticks = 0;
};

// The frame overhead of N components with Update, per component.
void ComponentUpdate(benchmark::State& state) {
  World w;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) engine::GameObject::Create("T")->AddComponent<Ticker>();
  w.engine.Frame(0);
  for (auto _ : state) w.engine.Frame(0);
  state.counters["ns_per_component"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ComponentUpdate)->Name("BM_ComponentUpdate")->Arg(10000)->Unit(benchmark::kMicrosecond);

// The reference: a plain loop of virtual calls over the same objects.
void VirtualLoop(benchmark::State& state) {
  World w;
  const int n = static_cast<int>(state.range(0));
  std::vector<engine::Component*> comps;
  for (int i = 0; i < n; ++i) comps.push_back(engine::GameObject::Create("T")->AddComponent<Ticker>());
  for (auto _ : state) {
    for (engine::Component* c : comps) c->Update();
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_component"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(VirtualLoop)->Name("BM_ComponentUpdate/Reference/VirtualLoop")->Arg(10000)->Unit(benchmark::kMicrosecond);

class Mover : public engine::Component {
 public:
  void Fields(engine::Archive& a) override {
    a.Field("speed", speed);
    a.Field("target", target);
    a.Field("tags", tags);
  }
  float speed = 1;
  engine::Ref<engine::Transform> target;
  std::vector<std::string> tags{"a", "b"};
};

// Copying a template of 10 objects (a root with 9 children, each with a
// component whose reference points inside the tree).
void InstantiateTemplate(benchmark::State& state) {
  World w;
  engine::TypeRegistry::Instance().RegisterComponent<Mover>("BenchMover");
  auto* root = engine::GameObject::CreateTemplateObject("Enemy");
  for (int i = 0; i < 9; ++i) {
    auto* child = engine::GameObject::CreateTemplateObject("Part");
    child->GetTransform()->SetParent(root->GetTransform(), false);
    auto* m = static_cast<Mover*>(child->AddComponent(std::make_unique<Mover>()));
    m->target = root->GetTransform();
  }
  std::vector<engine::GameObject*> copies;
  copies.reserve(4096);
  for (auto _ : state) {
    copies.push_back(engine::Instantiate(root));
    if (copies.size() == copies.capacity()) {
      state.PauseTiming();
      for (auto* c : copies) w.engine.DestroyImmediate(c);
      copies.clear();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(InstantiateTemplate)->Name("BM_Instantiate")->Iterations(20000)->Unit(benchmark::kMicrosecond);

engine::Routine Waiter() {
  while (true) co_await engine::NextFrame{};
}

// Resuming N routines that wait a frame, in one frame's pass.
void RoutineResume(benchmark::State& state) {
  World w;
  const int n = static_cast<int>(state.range(0));
  auto* host = engine::GameObject::Create("Host")->AddComponent<Ticker>();
  for (int i = 0; i < n; ++i) host->StartCoroutine(Waiter());
  for (auto _ : state) {
    engine::Time::State().frameCount += 1;
    w.engine.Routines().ResumeFrame();
  }
  state.counters["ns_per_routine"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(RoutineResume)->Name("BM_RoutineResume")->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
