// N agents chasing one moving target over an arena with obstacles, one
// update (one fixed step) each, beside references in the same run:
//   BM_Crowd/Chase/N                  our NavMeshAgent components, stepped by
//                                     the engine (the game's settings: a path
//                                     corridor per agent, no local avoidance)
//   .../Reference/RawCorridor/N       the same steering written straight on
//                                     Detour's path corridor: the wrapper's cost
//   .../Reference/RawCrowd/N          DetourCrowd with its obstacle avoidance
//                                     and separation off
//   .../Reference/CrowdDefaultAvoidance/N  DetourCrowd as it comes: what the
//                                     chosen settings save
//   BM_Crowd/ChaseWithBodies/N        our agents driving rigid bodies, with the
//                                     physics step that pushes them apart (the
//                                     whole cost in the game)
//   BM_Crowd/Separation/N             the push-apart step alone (CrowdSeparation)
//                                     on a crowd packed around the spot it chases,
//                                     as the enemies stand around the hero
//   .../Reference/Plain/N             the same step written plainly (a map of
//                                     cells, a list of pairs, the rounds over it):
//                                     the very same velocities, checked
// Like the game's enemies, each agent asks for a new path to the target
// every 2 seconds (100 steps), staggered: 1 % of them per update. An update
// costs more while the agents are still far from the target, so every
// variant replays the same 250 updates (5 s) from the same start, agents
// scattered over the arena, putting them back (untimed) every 250 updates.

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationRegistration.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CrowdSeparation.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using engine::Vector3;

constexpr float kStep = 0.02f;
constexpr float kSpeed = 3.5f;
constexpr float kAcceleration = 8.0f;
constexpr float kRadius = 0.5f;
constexpr int kRefreshSteps = 100;  // 2 s between path refreshes
constexpr float kHalf = 100.0f;      // the arena is 200 x 200
constexpr int kUpdates = 250;

engine::ShapePiece Box(float x, float z, float hx, float hz) {
  engine::ShapePiece p;
  p.kind = engine::ShapePiece::Kind::Box;
  p.center = engine::Vector2(x, z);
  p.halfExtents = engine::Vector2(hx, hz);
  return p;
}

// The arena: ground with its top at 0 and 30 rocks and walls, the same in
// every variant; agents scattered over it; the target circles the middle.
struct Arena {
  engine::Engine engine;
  engine::NavMesh navMesh;
  std::vector<Vector3> starts;
  int step = 0;

  explicit Arena(int agents) {
    engine.Scenes().CreateScene("Bench");
    engine::RegisterPhysicsTypes();
    engine::RegisterNavigationTypes();
    engine.AddSystem(&navMesh);
    engine::Random::InitState(3);
    engine::ColliderShape ground;
    ground.Add(Box(0, 0, kHalf, kHalf));
    ground.yMin = -1;
    ground.yMax = 0;
    std::vector<engine::ColliderShape> obstacles;
    for (int i = 0; i < 30; ++i) {
      engine::ColliderShape rock;
      rock.Add(Box(engine::Random::Range(-80.0f, 80.0f), engine::Random::Range(-80.0f, 80.0f),
                   engine::Random::Range(1.0f, 6.0f), engine::Random::Range(1.0f, 6.0f)));
      rock.yMin = 0;
      rock.yMax = 2;
      obstacles.push_back(rock);
    }
    engine::NavMeshBuildSettings settings;
    settings.agentRadius = kRadius;
    navMesh.Build(settings, {ground}, obstacles);
    while (static_cast<int>(starts.size()) < agents) {
      const Vector3 p(engine::Random::Range(-95.0f, 95.0f), 0, engine::Random::Range(-95.0f, 95.0f));
      if (auto on = engine::NavMesh::SamplePosition(p, 1.0f)) starts.push_back(*on);
    }
  }

  // The target walks a circle of radius 40 at 5 units per second.
  Vector3 Target() const {
    const float a = step * kStep * 5.0f / 40.0f;
    return Vector3(40 * std::cos(a), 0, 40 * std::sin(a));
  }
  bool Refreshes(int agent) const { return (agent + step) % kRefreshSteps == 0; }
};

void Counters(benchmark::State& state, int n) {
  state.counters["per_agent"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// --- our agents ------------------------------------------------------------------

void RunAgents(benchmark::State& state, bool withBodies) {
  const int n = static_cast<int>(state.range(0));
  Arena arena(n);
  std::unique_ptr<engine::PhysicsWorld> physics;
  if (withBodies) {
    physics = std::make_unique<engine::PhysicsWorld>();
    arena.engine.AddSystem(physics.get());
  }
  std::vector<engine::NavMeshAgent*> agents;
  for (const Vector3& p : arena.starts) {
    auto* go = engine::GameObject::Create("Enemy");
    go->GetTransform()->SetPosition(p);
    if (withBodies) {
      go->AddComponent<engine::Rigidbody>()->SetFreezeRotation(true);
      auto* capsule = go->AddComponent<engine::CapsuleCollider>();
      capsule->SetRadius(kRadius * 0.8f);
      capsule->SetCenter(Vector3(0, 1, 0));
    }
    auto* agent = go->AddComponent<engine::NavMeshAgent>();
    agent->SetSpeed(kSpeed);
    agent->SetAcceleration(kAcceleration);
    agent->SetDestination(arena.Target());
    agents.push_back(agent);
  }
  auto restart = [&] {
    arena.step = 0;
    for (int i = 0; i < n; ++i) {
      agents[i]->Warp(arena.starts[i]);
      agents[i]->SetDestination(arena.Target());
    }
  };
  arena.engine.Frame(kStep);
  for (auto _ : state) {
    if (++arena.step == kUpdates) {
      state.PauseTiming();
      restart();
      state.ResumeTiming();
    }
    const Vector3 target = arena.Target();
    for (int i = 0; i < n; ++i) {
      if (arena.Refreshes(i)) agents[i]->SetDestination(target);
    }
    arena.engine.Frame(kStep);  // one fixed step
  }
  Counters(state, n);
  if (physics) arena.engine.RemoveSystem(physics.get());
}

void Chase(benchmark::State& state) { RunAgents(state, false); }
BENCHMARK(Chase)->Name("BM_Crowd/Chase")->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

void ChaseWithBodies(benchmark::State& state) { RunAgents(state, true); }
BENCHMARK(ChaseWithBodies)->Name("BM_Crowd/ChaseWithBodies")->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

// --- the same steering on raw Detour calls ---------------------------------------

void RawCorridor(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Arena arena(n);
  dtNavMeshQuery* q = arena.navMesh.Query();
  const dtQueryFilter* filter = arena.navMesh.Filter();
  std::vector<dtPathCorridor> corridors(n);
  std::vector<Vector3> velocity(n, Vector3(0));
  const float reach[3] = {4, 6, 4};
  auto plan = [&](int i, const Vector3& to) {
    dtPathCorridor& c = corridors[i];
    if (c.getPathCount() > 1 && std::hypot(to.x - c.getTarget()[0], to.z - c.getTarget()[2]) < 3 &&
        c.moveTargetPosition(&to.x, q, filter)) {
      return;
    }
    dtPolyRef end = 0;
    float endPos[3];
    q->findNearestPoly(&to.x, reach, filter, &end, endPos);
    dtPolyRef path[256];
    int count = 0;
    q->findPath(c.getFirstPoly(), end, c.getPos(), endPos, filter, path, &count, 256);
    if (count > 0) c.setCorridor(endPos, path, count);
  };
  auto restart = [&] {
    arena.step = 0;
    for (int i = 0; i < n; ++i) {
      dtPolyRef ref = 0;
      float at[3];
      q->findNearestPoly(&arena.starts[i].x, reach, filter, &ref, at);
      corridors[i].reset(ref, at);
      velocity[i] = Vector3(0);
      plan(i, arena.Target());
    }
  };
  for (int i = 0; i < n; ++i) corridors[i].init(256);
  restart();
  for (auto _ : state) {
    if (++arena.step == kUpdates) {
      state.PauseTiming();
      restart();
      state.ResumeTiming();
    }
    const Vector3 target = arena.Target();
    for (int i = 0; i < n; ++i) {
      if (arena.Refreshes(i)) plan(i, target);
      dtPathCorridor& c = corridors[i];
      float corners[6];
      unsigned char flags[2];
      dtPolyRef polys[2];
      const int k = c.findCorners(corners, flags, polys, 2, q, filter);
      Vector3 desired(0);
      if (k > 0) {
        const float* at = c.getPos();
        const float dx = corners[0] - at[0], dz = corners[2] - at[2];
        const float d = std::sqrt(dx * dx + dz * dz);
        float speed = kSpeed;
        if (flags[0] & DT_STRAIGHTPATH_END) speed = std::min(speed, std::sqrt(2 * kAcceleration * d));
        if (d > 1e-5f) desired = Vector3(dx / d * speed, 0, dz / d * speed);
      }
      Vector3 change = desired - velocity[i];
      const float size = std::sqrt(change.x * change.x + change.z * change.z);
      if (size > kAcceleration * kStep) change *= kAcceleration * kStep / size;
      velocity[i] += change;
      const float* at = c.getPos();
      const Vector3 next(at[0] + velocity[i].x * kStep, at[1], at[2] + velocity[i].z * kStep);
      c.movePosition(&next.x, q, filter);
    }
    benchmark::ClobberMemory();
  }
  Counters(state, n);
}
BENCHMARK(RawCorridor)
    ->Name("BM_Crowd/Chase/Reference/RawCorridor")
    ->Arg(500)
    ->Arg(2000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);

// --- DetourCrowd -----------------------------------------------------------------

void RunCrowd(benchmark::State& state, bool avoidance) {
  const int n = static_cast<int>(state.range(0));
  Arena arena(n);
  dtCrowd* crowd = dtAllocCrowd();
  crowd->init(n, kRadius, arena.navMesh.Detour());
  dtCrowdAgentParams params = {};
  params.radius = kRadius;
  params.height = 2.0f;
  params.maxAcceleration = kAcceleration;
  params.maxSpeed = kSpeed;
  params.collisionQueryRange = kRadius * 12.0f;
  params.pathOptimizationRange = kRadius * 30.0f;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  if (avoidance) params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  params.separationWeight = avoidance ? 2.0f : 0.0f;
  params.obstacleAvoidanceType = 0;  // DetourCrowd's own default configuration
  const float* reach = crowd->getQueryHalfExtents();
  auto request = [&](int i, const Vector3& to) {
    dtPolyRef ref = 0;
    float at[3];
    crowd->getNavMeshQuery()->findNearestPoly(&to.x, reach, crowd->getFilter(0), &ref, at);
    crowd->requestMoveTarget(i, ref, at);
  };
  auto restart = [&] {
    arena.step = 0;
    for (int i = 0; i < n; ++i) crowd->removeAgent(i);
    for (const Vector3& p : arena.starts) crowd->addAgent(&p.x, &params);
    for (int i = 0; i < n; ++i) request(i, arena.Target());
  };
  restart();
  crowd->update(kStep, nullptr);
  for (auto _ : state) {
    if (++arena.step == kUpdates) {
      state.PauseTiming();
      restart();
      state.ResumeTiming();
    }
    const Vector3 target = arena.Target();
    for (int i = 0; i < n; ++i) {
      if (arena.Refreshes(i)) request(i, target);
    }
    crowd->update(kStep, nullptr);
  }
  Counters(state, n);
  dtFreeCrowd(crowd);
}

void RawCrowd(benchmark::State& state) { RunCrowd(state, false); }
BENCHMARK(RawCrowd)->Name("BM_Crowd/Chase/Reference/RawCrowd")->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

void CrowdDefaultAvoidance(benchmark::State& state) { RunCrowd(state, true); }
BENCHMARK(CrowdDefaultAvoidance)
    ->Name("BM_Crowd/Chase/Reference/CrowdDefaultAvoidance")
    ->Arg(500)
    ->Arg(2000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);

// --- the push-apart step alone ---------------------------------------------------

using Member = engine::CrowdSeparation::Member;

// N members of the common enemies' size (some of them heavier), as the
// stress scene's crowd is, scattered over a disc and drawn for 8 s towards
// its middle, parted every step: a crowd pressed together around the spot
// it chases. The members come out in no spatial order, as the bodies' slots
// do.
std::vector<Member> PackedCrowd(int n) {
  engine::Random::InitState(7);
  std::vector<Member> members;
  const float spread = 0.6f * std::sqrt(static_cast<float>(n));
  while (static_cast<int>(members.size()) < n) {
    const engine::Vector2 p(engine::Random::Range(-spread, spread), engine::Random::Range(-spread, spread));
    if (p.x * p.x + p.y * p.y > spread * spread) continue;
    const float mass = members.size() % 3 == 0 ? 1.2f : 1.0f;
    members.push_back({p, engine::Vector2(0), 0.36f, 1.0f / mass, 0.0f, 1.6f, 8,
                       static_cast<int>(members.size())});
  }
  auto chase = [&] {
    for (Member& m : members) {
      const float d = std::sqrt(m.position.x * m.position.x + m.position.y * m.position.y);
      m.velocity = d > 1e-3f ? m.position * (-kSpeed / d) : engine::Vector2(0);
    }
  };
  engine::CrowdSeparation crowd;
  for (int step = 0; step < 400; ++step) {
    chase();
    crowd.Clear();
    for (const Member& m : members) crowd.Add(m);
    crowd.Solve(kStep, [](int, int) { return true; });
    members = crowd.Members();
    for (Member& m : members) m.position += m.velocity * kStep;
  }
  chase();
  return members;
}

// The same step as CrowdSeparation's, written as plainly as it goes: each
// member's neighbours of a higher index, cell row by cell row, then the
// rounds of impulses over the pairs in that order.
class PlainSeparation {
 public:
  void Solve(std::vector<Member>& members, float dt) {
    float sum = 0, widest = 0;
    for (const Member& m : members) sum += m.radius;
    for (const Member& m : members) {
      if (m.radius <= 1.5f * sum / static_cast<float>(members.size())) widest = std::max(widest, m.radius);
    }
    const float inverse = 1.0f / std::max(2 * widest, 0.05f);
    auto cellOf = [&](const Member& m) {
      return std::pair<int, int>(static_cast<int>(std::floor(m.position.x * inverse)),
                                 static_cast<int>(std::floor(m.position.y * inverse)));
    };
    auto key = [](int x, int z) { return (static_cast<int64_t>(z) << 32) ^ static_cast<uint32_t>(x); };
    _cells.clear();
    for (size_t i = 0; i < members.size(); ++i) {
      const auto [x, z] = cellOf(members[i]);
      _cells[key(x, z)].push_back(static_cast<int>(i));
    }
    _pairs.clear();
    for (size_t i = 0; i < members.size(); ++i) {
      const Member& a = members[i];
      const auto [x, z] = cellOf(a);
      for (int cz = z - 1; cz <= z + 1; ++cz) {
        for (int cx = x - 1; cx <= x + 1; ++cx) {
          auto cell = _cells.find(key(cx, cz));
          if (cell == _cells.end()) continue;
          for (int j : cell->second) {
            if (j <= static_cast<int>(i)) continue;
            const Member& b = members[j];
            const engine::Vector2 d = b.position - a.position;
            const float reach = a.radius + b.radius;
            const float d2 = d.x * d.x + d.y * d.y;
            const float w = a.inverseMass + b.inverseMass;
            if (d2 >= reach * reach || w <= 0) continue;
            const float dist = std::sqrt(d2);
            const float angle = 2.3999632f * static_cast<float>(static_cast<int>(i) * 31 + j);
            const engine::Vector2 normal = dist > 1e-6f ? d / dist : engine::Vector2(std::cos(angle), std::sin(angle));
            const float bias = std::min(engine::CrowdSeparation::kBias *
                                            std::max(0.0f, reach - dist - engine::CrowdSeparation::kSlop) / dt,
                                        engine::CrowdSeparation::kMaxPartSpeed);
            _pairs.push_back({static_cast<int>(i), j, normal, bias, 1.0f / w, 0.0f});
          }
        }
      }
    }
    for (int round = 0; round < engine::CrowdSeparation::kIterations; ++round) {
      for (Pair& p : _pairs) {
        Member& a = members[p.a];
        Member& b = members[p.b];
        const engine::Vector2 rel = b.velocity - a.velocity;
        const float closing = rel.x * p.normal.x + rel.y * p.normal.y;
        float lambda = (p.bias - closing) * p.mass;
        const float total = std::max(p.impulse + lambda, 0.0f);
        lambda = total - p.impulse;
        p.impulse = total;
        a.velocity -= p.normal * (lambda * a.inverseMass);
        b.velocity += p.normal * (lambda * b.inverseMass);
      }
    }
  }
  size_t PairCount() const { return _pairs.size(); }

 private:
  struct Pair {
    int a, b;
    engine::Vector2 normal;
    float bias, mass, impulse;
  };
  std::unordered_map<int64_t, std::vector<int>> _cells;
  std::vector<Pair> _pairs;
};

void SeparationCounters(benchmark::State& state, int n, size_t pairs) {
  Counters(state, n);
  state.counters["pairs"] = static_cast<double>(pairs);
}

void Separation(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<Member> crowd = PackedCrowd(n);
  engine::CrowdSeparation separation;
  for (auto _ : state) {
    separation.Clear();
    for (const Member& m : crowd) separation.Add(m);
    separation.Solve(kStep, [](int, int) { return true; });
    benchmark::DoNotOptimize(separation.Members().data());
  }
  std::vector<Member> plain = crowd;
  PlainSeparation().Solve(plain, kStep);
  for (int i = 0; i < n; ++i) {
    const engine::Vector2 a = separation.Members()[i].velocity, b = plain[i].velocity;
    if (std::memcmp(&a, &b, sizeof a) != 0) {
      state.SkipWithError("the separation and the plain step part the crowd differently");
      return;
    }
  }
  SeparationCounters(state, n, static_cast<size_t>(separation.PairCount()));
}
BENCHMARK(Separation)->Name("BM_Crowd/Separation")->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

void PlainSeparationStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<Member> crowd = PackedCrowd(n);
  PlainSeparation separation;
  std::vector<Member> members;
  for (auto _ : state) {
    members = crowd;
    separation.Solve(members, kStep);
    benchmark::DoNotOptimize(members.data());
  }
  SeparationCounters(state, n, separation.PairCount());
}
BENCHMARK(PlainSeparationStep)
    ->Name("BM_Crowd/Separation/Reference/Plain")
    ->Arg(500)
    ->Arg(2000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
