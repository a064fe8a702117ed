// Weapons in the physics step: projectiles flying through a crowd and damage
// areas striking it, in the game's meadow level, headless and without
// drawing. 2,000 enemies stand spread over the open ground (frozen in place,
// with hit points enough that none dies), the hero stands still with its own
// weapons off and the arena's waves stopped. Each iteration is one engine
// frame of exactly one fixed step, and only that frame is timed.
//
// BM_Weapons/Volley/N: N live straight-flying projectiles (a projectile with
// a straight movement, a kinematic body and a trigger ball) criss-cross the
// crowd in random directions. They never run out of penetration or life, pass
// through obstacles, and one that leaves the field comes back in at the
// opposite edge (moved between the timed steps), so N stays N. N = 0 is the
// same level without projectiles: the reference. What N projectiles cost per
// step is t(N) - t(0); the cost per projectile is flat when
// (t(1000) - t(0)) / 1000 is close to (t(100) - t(0)) / 100.
//
// BM_Weapons/Areas/N: N damage areas (trigger balls of radius 2.5) lie over
// the crowd and strike every 0.1 s, so that strikes fall inside the
// measurement; N = 0 is again the reference.
//
// Counters: projectiles or areas alive at the end, and hits = enemy hits per
// step, to show the weapons really hit. The projectile and area templates are
// written here, not taken from the game's content, so that content changes
// do not move the figures.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "MeadowLevel.h"
#include "engine/assets/Template.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/foundation/PoolManager.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/ChargeInfo.h"
#include "game/weapons/DamageArea.h"
#include "game/weapons/ForwardMovement.h"
#include "game/weapons/WeaponData.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr int kEnemies = 2000;
constexpr float kField = 40.0f;        // the crowd stands within +-kField on x and z
constexpr float kHeroClearance = 6.0f;  // and no nearer to the hero
constexpr float kEnemyHp = 1e9f;
constexpr float kLongLife = 1e6f;       // seconds: nothing goes back to the pool
constexpr int kWarmUpFrames = 60;
// Seconds of game time the weapons run before the timing starts: longer than
// a damage number stays out of its pool, so that the hits' popups have
// reached their steady number when the measurement begins.
constexpr float kSettleSeconds = 11.0f;

// A plain straight-flying projectile, as a bow's arrow is made.
Json ProjectileTemplate() {
  return {{"$type", "Template"},
          {"root",
           {{"name", "BenchProjectile"},
            {"layer", "Projectile"},
            {"components",
             {{{"$type", "Rigidbody"}, {"isKinematic", true}},
              {{"$type", "SphereCollider"}, {"isTrigger", true}, {"radius", 0.3}},
              {{"$type", "Bullet"}},
              {{"$type", "ForwardMovement"}, {"_rb", "."}, {"_rotateToDirection", true}}}}}}};
}

// A round damage area, its trigger off until it strikes.
Json AreaTemplate() {
  return {{"$type", "Template"},
          {"root",
           {{"name", "BenchArea"},
            {"layer", "Projectile"},
            {"components",
             {{{"$type", "SphereCollider"},
               {"isTrigger", true},
               {"enabled", false},
               {"radius", 2.5},
               {"center", {0, 0.5, 0}}},
              {{"$type", "DamageArea"}, {"_collider", "."}}}}}}};
}

// The benchmark's own folder: its saves and its templates.
fs::path Scratch() { return fs::temp_directory_path() / ("hf-bench-weapons-" + std::to_string(::getpid())); }

// Writes the benchmark's templates and returns the content folder holding them.
fs::path WriteTemplates() {
  const fs::path content = Scratch() / "content";
  fs::create_directories(content / "templates" / "bench");
  std::ofstream(content / "templates" / "bench" / "Projectile.json") << ProjectileTemplate().dump(1);
  std::ofstream(content / "templates" / "bench" / "Area.json") << AreaTemplate().dump(1);
  return content;
}

// The meadow level with the frozen crowd.
struct Level : bench::MeadowLevel {
  PoolManager* pool = nullptr;
  std::shared_ptr<engine::Template> projectile;
  std::shared_ptr<engine::Template> area;
  long long hits = 0;
  bool ok = false;

  Level() : MeadowLevel(Scratch() / "saves", WriteTemplates()) {
    projectile = assets.Load<engine::Template>("templates/bench/Projectile.json");
    area = assets.Load<engine::Template>("templates/bench/Area.json");
    pool = engine.FindObjectOfType<PoolManager>();
    if (!started || !projectile || !area || !pool) return;
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> coord(-kField, kField);
    for (int i = 0; i < kEnemies; ++i) {
      Enemy* e = arena->SpawnEnemy();
      if (!e) return;
      e->SetMaxDistance(1000.0f, 2.0f);
      for (int tries = 0; tries < 100; ++tries) {
        const engine::Vector3 p(coord(rng), 0, coord(rng));
        if (glm::length(p) < kHeroClearance) continue;
        if (e->Agent() && e->Agent()->Warp(p)) break;
      }
      // Frozen where it stands for the whole run, and never killed.
      e->ApplySlowModifier(0, 1e9f);
      e->CurrentData()->SetHp(kEnemyHp);
      e->OnDamaged.Add([this](Enemy*, float) { ++hits; });
    }
    for (int i = 0; i < kWarmUpFrames; ++i) engine.Frame(1.0f / 60.0f);
    ok = true;
  }
  ~Level() {
    std::error_code ec;
    fs::remove_all(Scratch(), ec);
  }

  // One weapon's numbers: damage 1 without knockback, full size, and a life
  // longer than any run.
  static std::shared_ptr<WeaponData> Weapon(int charges) {
    auto data = std::make_shared<WeaponData>();
    data->SetWeaponDamage(1);
    data->SetKnockbackChance(0);
    data->SetKnockbackPower(0);
    data->SetScaleMod(1);
    data->SetCharges(charges);
    data->SetLifeTime(kLongLife);
    return data;
  }

  ChargeInfo Charge(const std::shared_ptr<WeaponData>& data) {
    ChargeInfo info;
    info.Pool = pool;
    info.Data = data;
    info.Parent = hero->GetTransform();
    return info;
  }

  static int SettleSteps() { return static_cast<int>(std::ceil(kSettleSeconds / engine::Time::FixedDeltaTime())); }

  // One frame of exactly one fixed step, timed.
  double TimedStep() {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    engine.Frame(engine::Time::FixedDeltaTime());
    return std::chrono::duration<double>(Clock::now() - start).count();
  }
};

void Volley(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Level level;
  if (!level.ok) {
    state.SkipWithError("the meadow level did not start");
    return;
  }
  auto data = Level::Weapon(n);
  data->SetWeaponType(WeaponType::ProjectileShot);
  data->SetTarget(ProjectileWeaponTarget::RandomDirection);
  data->SetProjectileSpeed(10);
  data->SetPenetration(1 << 30);
  data->SetPenetrateWalls(true);

  // Fired as a projectile weapon fires them, each from its own point of the
  // field rather than from the hero.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> coord(-kField, kField);
  std::vector<ForwardMovement*> shots;
  const engine::Vector3 hero = level.hero->GetTransform()->GetPosition();
  for (int i = 0; i < n; ++i) {
    engine::GameObject* go = level.pool->GetFromPool(level.projectile->Root(), n);
    auto* bullet = go ? go->GetComponent<Bullet>() : nullptr;
    auto* movement = go ? go->GetComponent<ForwardMovement>() : nullptr;
    if (!bullet || !movement) {
      state.SkipWithError("the projectile template did not load");
      return;
    }
    ChargeInfo info = level.Charge(data);
    bullet->Setup(info);
    bullet->OnSetInactive.Add([&level, go] { level.pool->ReturnToPool(go); });
    level.pool->ReturnToPool(go, data->LifeTime());
    movement->Setup(info);
    movement->SetStartPosition(info, engine::Vector3(coord(rng), 0.5f, coord(rng)) - hero);
    movement->StartMovement();
    shots.push_back(movement);
  }
  // A projectile past an edge of the field comes back in at the opposite one.
  auto wrap = [](float v) { return v > kField ? v - 2 * kField : (v < -kField ? v + 2 * kField : v); };
  auto rewrap = [&] {
    for (ForwardMovement* m : shots) {
      engine::Rigidbody* rb = m->Body();
      const engine::Vector3 p = rb->GetPosition();
      const engine::Vector3 q(wrap(p.x), p.y, wrap(p.z));
      if (q != p) rb->SetPosition(q);
    }
  };
  for (int i = 0; i < level.SettleSteps(); ++i) {
    level.engine.Frame(engine::Time::FixedDeltaTime());
    rewrap();
  }

  level.hits = 0;
  for (auto _ : state) {
    state.SetIterationTime(level.TimedStep());
    rewrap();
  }
  int alive = 0;
  for (ForwardMovement* m : shots) alive += m->GetGameObject()->IsActiveSelf() && m->IsMoving ? 1 : 0;
  state.counters["projectiles"] = alive;
  state.counters["hits"] = static_cast<double>(level.hits) / static_cast<double>(state.iterations());
}
BENCHMARK(Volley)
    ->Name("BM_Weapons/Volley")
    ->Arg(0)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(1500)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void Areas(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Level level;
  if (!level.ok) {
    state.SkipWithError("the meadow level did not start");
    return;
  }
  auto data = Level::Weapon(n);
  data->SetWeaponType(WeaponType::AreaDamage);
  data->SetPeriodicDamageCooldown(0.1f);

  // Placed and fired as an area weapon does, over random points of the field.
  std::mt19937 rng(9);
  std::uniform_real_distribution<float> coord(-kField, kField);
  std::vector<DamageArea*> areas;
  for (int i = 0; i < n; ++i) {
    auto* a = level.pool->GetFromPool<DamageArea>(level.area->Root(), n);
    if (!a) {
      state.SkipWithError("the area template did not load");
      return;
    }
    ChargeInfo info = level.Charge(data);
    info.ChargeNumber = i;
    a->Setup(info);
    level.pool->ReturnToPool(a->GetGameObject(), data->LifeTime());
    a->GetTransform()->SetPosition(engine::Vector3(coord(rng), 0, coord(rng)));
    a->Fire();
    areas.push_back(a);
  }
  for (int i = 0; i < level.SettleSteps(); ++i) level.engine.Frame(engine::Time::FixedDeltaTime());

  level.hits = 0;
  for (auto _ : state) state.SetIterationTime(level.TimedStep());
  int alive = 0;
  for (DamageArea* a : areas) alive += a->GetGameObject()->IsActiveSelf() ? 1 : 0;
  state.counters["areas"] = alive;
  state.counters["hits"] = static_cast<double>(level.hits) / static_cast<double>(state.iterations());
}
BENCHMARK(Areas)
    ->Name("BM_Weapons/Areas")
    ->Arg(0)
    ->Arg(50)
    ->Iterations(500)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
