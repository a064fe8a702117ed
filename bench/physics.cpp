// The physics hot paths, each beside its reference in the same run so that
// the result reads as a ratio:
//   BM_Physics/Triggers/N       N moving trigger bodies on a plane, one fixed
//                               step with its contact callbacks
//     .../Reference/BruteForce  the same bodies moved and every pair tested
//   BM_Physics/Overlap/200      200 sphere queries among 5,000 bodies
//     .../Reference/LinearScan  the same queries by testing every body

#include <benchmark/benchmark.h>

#include <cmath>
#include <unordered_set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::Vector3;

constexpr float kRadius = 0.5f;
constexpr float kStep = 0.02f;

// Counts what a game component would react to.
class Counter : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider&) override { ++enters; }
  void OnTriggerStay(engine::Collider&) override { ++stays; }
  void OnTriggerExit(engine::Collider&) override { ++exits; }
  long enters = 0, stays = 0, exits = 0;
};

// N trigger balls drifting over a square where each one touches about one
// other at a time, like a crowd of pick-ups, projectiles and enemies.
struct Field {
  // Both benchmarks of a pair build the same Field, so the engine version and its reference start
  // from the same scene.
  engine::Engine engine;
  engine::PhysicsWorld physics;
  std::vector<engine::GameObject*> balls;
  std::vector<engine::Rigidbody*> bodies;
  std::vector<Counter*> counters;
  float half = 0;

  // With withBodies false no Rigidbody is added and bodies stays empty, which makes Bounce a
  // no-op. With it true, balls, bodies and counters share one index: entry i of each belongs to
  // the same ball, and TriggersBruteForce relies on that.
  explicit Field(int n, bool withBodies = true) {
    engine.Scenes().CreateScene("Bench");
    engine::RegisterPhysicsTypes();
    engine.AddSystem(&physics);
    // The fixed seed makes each run repeatable. It has to come before the draws below, and
    // QueryPoints later goes on from the same sequence.
    engine::Random::InitState(7);
    // The side is 2.5 * sqrt(n), so each ball has 6.25 square units whatever n is, and the
    // crowding stays the same as n grows. For n = 5000 the side is about 176.8 and half about
    // 88.4.
    half = std::sqrt(static_cast<float>(n)) * 2.5f * 0.5f;
    for (int i = 0; i < n; ++i) {
      auto* go = engine::GameObject::Create("Ball");
      go->GetTransform()->SetPosition(
          Vector3(engine::Random::Range(-half, half), 0, engine::Random::Range(-half, half)));
      auto* c = go->AddComponent<engine::SphereCollider>();
      c->SetRadius(kRadius);
      c->SetIsTrigger(true);
      if (withBodies) {
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->SetKinematic(true);
        // The heading is an angle over a full turn, in radians, in the XZ plane. At speeds of 1 to
        // 3 a ball moves 0.02 to 0.06 in one step, well under its radius.
        const float a = engine::Random::Range(0.0f, 6.2831853f);
        const float speed = engine::Random::Range(1.0f, 3.0f);
        rb->SetVelocity(Vector3(std::cos(a) * speed, 0, std::sin(a) * speed));
        bodies.push_back(rb);
      }
      counters.push_back(go->AddComponent<Counter>());
      balls.push_back(go);
    }
  }

  // Turns back the balls that left the square (outside the timed part).
  void Bounce() {
    // The sign of the velocity is tested along with the position, so a ball that is still outside
    // after being turned is not turned again. With half = 39.5, a ball at x = 39.55 and v.x = 2
    // gets -2; if the next step leaves it at 39.51, it keeps heading inward.
    for (engine::Rigidbody* rb : bodies) {
      const Vector3 p = rb->GetTransform()->GetPosition();
      Vector3 v = rb->GetVelocity();
      bool turn = false;
      if ((p.x < -half && v.x < 0) || (p.x > half && v.x > 0)) v.x = -v.x, turn = true;
      if ((p.z < -half && v.z < 0) || (p.z > half && v.z > 0)) v.z = -v.z, turn = true;
      if (turn) rb->SetVelocity(v);
    }
  }

  // The counts only grow, so the difference of two calls is the number of callbacks between them.
  long Events() const {
    long total = 0;
    for (const Counter* c : counters) total += c->enters + c->stays + c->exits;
    return total;
  }
};

void Triggers(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Field f(n);
  f.physics.Step(kStep);  // bodies built, first contacts found
  // Taken after the untimed first step, so its callbacks stay out of the average below.
  const long before = f.Events();
  for (auto _ : state) {
    f.physics.Step(kStep);
    state.PauseTiming();
    f.Bounce();
    state.ResumeTiming();
  }
  state.counters["callbacks_per_step"] =
      static_cast<double>(f.Events() - before) / static_cast<double>(state.iterations());
  // Read once after the loop, so this is the number of pairs at the last step, not an average.
  state.counters["pairs"] = f.physics.TriggerPairCount();
}
BENCHMARK(Triggers)->Name("BM_Physics/Triggers")->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// The reference: the same balls, moved by their velocities, and every pair
// tested for overlap each step, with the same callbacks from a set of the
// pairs touching at the previous step.
void TriggersBruteForce(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Field f(n);
  f.physics.Step(kStep);
  std::vector<engine::Collider*> colliders;
  std::vector<Vector3> velocity;
  for (int i = 0; i < n; ++i) {
    colliders.push_back(f.balls[i]->GetComponent<engine::Collider>());
    // A copy that the loop moves and turns the balls by. The rigidbodies keep their own
    // velocities, and the physics world is not stepped again.
    velocity.push_back(f.bodies[i]->GetVelocity());
  }
  std::vector<Vector3> pos(n);
  // Pairs of the previous step and of this one. touching starts empty, so each pair that overlaps
  // in the first iteration gets an Enter.
  std::unordered_set<uint64_t> touching, now;
  const long before = f.Events();
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) {
      engine::Transform* t = f.balls[i]->GetTransform();
      pos[i] = t->GetPosition() + velocity[i] * kStep;
      t->SetPosition(pos[i]);
    }
    // After the swap at the end of the loop this still holds pairs from an older step.
    now.clear();
    // Squared sum of two radii, (0.5 + 0.5)^2 = 1, which spares a square root per pair. Height is
    // left out because the balls all lie at y = 0.
    const float reach = 4 * kRadius * kRadius;
    for (int i = 0; i < n; ++i) {
      // Starting at i + 1 visits each pair once: 499,500 tests for 1,000 balls and 12,497,500 for
      // 5,000.
      for (int j = i + 1; j < n; ++j) {
        const float dx = pos[i].x - pos[j].x;
        const float dz = pos[i].z - pos[j].z;
        if (dx * dx + dz * dz >= reach) continue;
        // The smaller index goes in the high half, so a pair has exactly one key: i = 3, j = 7
        // gives 0x0000000300000007. The exit pass splits it the same way.
        const uint64_t key = (uint64_t(i) << 32) | uint64_t(j);
        now.insert(key);
        if (!touching.count(key)) {
          f.counters[i]->OnTriggerEnter(*colliders[j]);
          f.counters[j]->OnTriggerEnter(*colliders[i]);
        }
        // A new pair gets Enter and Stay in the same step, four calls in all; a pair that goes on
        // touching gets two.
        f.counters[i]->OnTriggerStay(*colliders[j]);
        f.counters[j]->OnTriggerStay(*colliders[i]);
      }
    }
    // Has to wait until every pair has been tested, since a key missing from now means the pair
    // has parted.
    for (uint64_t key : touching) {
      if (now.count(key)) continue;
      const int i = static_cast<int>(key >> 32), j = static_cast<int>(key & 0xffffffffu);
      f.counters[i]->OnTriggerExit(*colliders[j]);
      f.counters[j]->OnTriggerExit(*colliders[i]);
    }
    touching.swap(now);
    state.PauseTiming();
    for (int i = 0; i < n; ++i) {
      const Vector3& p = pos[i];
      // The same rule as Field::Bounce, applied to the copied velocities.
      if ((p.x < -f.half && velocity[i].x < 0) || (p.x > f.half && velocity[i].x > 0)) velocity[i].x *= -1;
      if ((p.z < -f.half && velocity[i].z < 0) || (p.z > f.half && velocity[i].z > 0)) velocity[i].z *= -1;
    }
    state.ResumeTiming();
  }
  state.counters["callbacks_per_step"] =
      static_cast<double>(f.Events() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(TriggersBruteForce)
    ->Name("BM_Physics/Triggers/Reference/BruteForce")
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);

constexpr int kOverlapBodies = 5000;
constexpr float kQueryRadius = 3.0f;

// Draws from the shared random sequence, so it must be called at the same point in both overlap
// benchmarks for them to get the same points.
std::vector<Vector3> QueryPoints(int count, float half) {
  std::vector<Vector3> points;
  for (int i = 0; i < count; ++i) {
    points.emplace_back(engine::Random::Range(-half, half), 0, engine::Random::Range(-half, half));
  }
  return points;
}

void Overlap(benchmark::State& state) {
  const int queries = static_cast<int>(state.range(0));
  Field f(kOverlapBodies, false);
  f.physics.Step(kStep);
  const std::vector<Vector3> points = QueryPoints(queries, f.half);
  std::vector<engine::Collider*> found;
  size_t total = 0;
  for (auto _ : state) {
    // One iteration runs the whole set of queries, so the reported time is for all 200, not for
    // one. The found vector is reused between queries.
    for (const Vector3& p : points) total += f.physics.OverlapSphere(p, kQueryRadius, found);
  }
  state.counters["found_per_query"] =
      static_cast<double>(total) / static_cast<double>(state.iterations() * queries);
}
BENCHMARK(Overlap)->Name("BM_Physics/Overlap")->Arg(200)->Unit(benchmark::kMicrosecond);

// The reference: each query tests every collider's circle.
void OverlapLinearScan(benchmark::State& state) {
  const int queries = static_cast<int>(state.range(0));
  Field f(kOverlapBodies, false);
  f.physics.Step(kStep);
  const std::vector<Vector3> points = QueryPoints(queries, f.half);
  std::vector<engine::SphereCollider*> colliders;
  for (auto* go : f.balls) colliders.push_back(go->GetComponent<engine::SphereCollider>());
  std::vector<engine::Collider*> found;
  size_t total = 0;
  for (auto _ : state) {
    for (const Vector3& p : points) {
      // Emptied for each query but keeps its capacity, so later queries seldom allocate.
      found.clear();
      for (engine::SphereCollider* c : colliders) {
        const Vector3 d = c->GetTransform()->GetPosition() - p;
        // A collider counts when its circle reaches the query's, not just when its centre lies
        // inside: 3 + 0.5 = 3.5, compared squared as 12.25, with the edge included.
        const float reach = kQueryRadius + c->GetRadius();
        if (d.x * d.x + d.z * d.z <= reach * reach) found.push_back(c);
      }
      total += found.size();
    }
  }
  state.counters["found_per_query"] =
      static_cast<double>(total) / static_cast<double>(state.iterations() * queries);
}
BENCHMARK(OverlapLinearScan)
    ->Name("BM_Physics/Overlap/Reference/LinearScan")
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
