/*
 * Lays a fixed, heavy load over a running level and keeps it from wearing off. Update waits until
 * the level has a manager, hero and arena, calls SetUp once, and from the next frame on runs
 * Maintain. SetUp quiets the arena and then places enemies, crystals and arrows around _center,
 * the hero's position at that moment. Maintain undoes whatever would thin the load out: a changed
 * time scale, a hurt hero, arrows leaving the field. A failed SetUp called from Update is not
 * tried again.
 */
#include "app/StressLoad.h"

#include <random>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "game/arena/ArenaController.h"
#include "game/arena/Enemy.h"
#include "game/arena/GameManager.h"
#include "game/foundation/PoolManager.h"
#include "game/hero/Player.h"
#include "game/combat/PlayerEntityData.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/ChargeInfo.h"
#include "game/weapons/ForwardMovement.h"
#include "game/weapons/WeaponData.h"

namespace {

constexpr const char* kArrow = "templates/weapons/Arrow.json";
// A float near 1e12 moves in steps of 65536, so subtracting the arrows' damage of 1 in float
// arithmetic leaves the value unchanged.
constexpr float kEnemyHp = 1e12f;
constexpr float kHeroHp = 1e12f;
constexpr float kLongLife = 1e9f;      // seconds: no arrow goes back to its pool
constexpr float kCrystalClearance = 12.0f;  // beyond the hero's magnet

}  // namespace

void StressLoad::Update() {
  if (!_setUp && !_failed) {
    GameManager* manager = engine::Engine::Current()->FindObjectOfType<GameManager>();
    // Not a failure: the level may still be loading, so the next frame looks again.
    if (!manager || !manager->GetPlayer() || !manager->GetArenaController()) return;
    if (!SetUp()) _failed = true;
    return;
  }
  if (_setUp) Maintain();
}

bool StressLoad::SetUp() {
  engine::Engine* engine = engine::Engine::Current();
  _manager = engine ? engine->FindObjectOfType<GameManager>() : nullptr;
  Player* hero = _manager ? _manager->GetPlayer() : nullptr;
  ArenaController* arena = _manager ? _manager->GetArenaController() : nullptr;
  PoolManager* pool = engine ? engine->FindObjectOfType<PoolManager>() : nullptr;
  engine::AssetDatabase* assets = engine::AssetDatabase::Current();
  auto arrow = assets ? assets->Load<engine::Template>(kArrow) : nullptr;
  if (!hero || !arena || !pool || !arrow) {
    engine::Log::Error("stress: the level has no running arena, hero, pool or arrow template (" + std::string(kArrow) +
                       ")");
    return false;
  }
  // The waves stop (and with them the hero's weapons); the load is all there is.
  arena->Pause();
  arena->KillAllEnemies();
  hero->State().SetHp(kHeroHp);
  _center = hero->GetTransform()->GetPosition();
  // One seeded generator serves first the crystals and then the arrows, so changing the crystal
  // count also moves the arrows.
  std::mt19937 rng(_options.seed);
  std::uniform_real_distribution<float> coord(-kField, kField);

  for (int i = 0; i < _options.enemies; ++i) {
    Enemy* e = arena->SpawnEnemy();
    // The count may end up below the one asked for; the closing log line reports what the arena
    // really holds.
    if (!e) break;
    e->SetMaxDistance(1000.0f, 2.0f);
    e->CurrentData()->SetHp(kEnemyHp);
    e->OnDamaged.Add([this](Enemy*, float) { ++_hits; });
  }
  for (int i = 0; i < _options.crystals;) {
    const engine::Vector3 p(coord(rng), 0, coord(rng));
    // A point too near the centre is drawn again without advancing i, so the full number of
    // crystals is placed. This ends quickly because the cleared circle of radius 12 is only about
    // 7% of the 80 by 80 field.
    if (glm::length(p) < kCrystalClearance) continue;
    arena->CreateCollectable(CollectableType::Xp, _center + p, XPCrystalType::Small, 0);
    ++i;
  }

  // Arrows as a bow fires them, each from its own point of the field, in
  // random directions, passing through enemies and walls for good.
  auto data = std::make_shared<WeaponData>();
  data->SetWeaponDamage(1);
  data->SetKnockbackChance(0);
  data->SetKnockbackPower(0);
  data->SetScaleMod(1);
  data->SetCharges(_options.projectiles);
  data->SetLifeTime(kLongLife);
  data->SetWeaponType(WeaponType::ProjectileShot);
  data->SetTarget(ProjectileWeaponTarget::RandomDirection);
  data->SetProjectileSpeed(10);
  // Some 1.07 billion, a count no arrow will use up, yet still within a 32-bit int.
  data->SetPenetration(1 << 30);
  data->SetPenetrateWalls(true);
  for (int i = 0; i < _options.projectiles; ++i) {
    engine::GameObject* go = pool->GetFromPool(arrow->Root(), _options.projectiles);
    auto* bullet = go ? go->GetComponent<Bullet>() : nullptr;
    auto* movement = go ? go->GetComponent<ForwardMovement>() : nullptr;
    // Both components are needed: the bullet takes the weapon's data, and the movement is what
    // Maintain and LiveProjectiles follow through _shots.
    if (!bullet || !movement) {
      engine::Log::Error(std::string("stress: ") + kArrow + " is no straight-flying projectile");
      return false;
    }
    ChargeInfo info;
    info.Pool = pool;
    info.Data = data;
    info.Parent = hero->GetTransform();
    bullet->Setup(info);
    movement->Setup(info);
    // The start point is handed over relative to the hero's current position: a random field
    // offset half a unit up, moved to _center, minus where the hero is now.
    movement->SetStartPosition(info, engine::Vector3(coord(rng), 0.5f, coord(rng)) + _center -
                                         hero->GetTransform()->GetPosition());
    movement->StartMovement();
    _shots.push_back(movement);
  }
  // Set only once everything is placed; the counters start from zero here so that they leave out
  // the set-up itself.
  _setUp = true;
  _fixedSteps = 0;
  _hits = 0;
  engine::Log::Info("stress: " + std::to_string(arena->EnemyCount()) + " enemies, " +
                    std::to_string(_options.crystals) + " crystals, " + std::to_string(_shots.size()) +
                    " projectiles");
  return true;
}

void StressLoad::Maintain() {
  // A level-up or a chest does not freeze the load.
  if (engine::Time::TimeScale() != 1.0f) engine::Time::SetTimeScale(1.0f);
  if (_manager) {
    if (Player* hero = _manager->GetPlayer()) hero->State().SetHp(kHeroHp);
  }
  // An arrow past an edge of the field comes back in at the opposite one.
  auto wrap = [](float v) { return v > kField ? v - 2 * kField : (v < -kField ? v + 2 * kField : v); };
  for (ForwardMovement* m : _shots) {
    engine::Rigidbody* rb = m->Body();
    if (!rb) continue;
    // Wrapping is done relative to _center, which stays where the hero stood at set-up; the field
    // does not follow the hero.
    const engine::Vector3 p = rb->GetPosition() - _center;
    const engine::Vector3 q(wrap(p.x), p.y, wrap(p.z));
    if (q != p) rb->SetPosition(q + _center);
  }
}

int StressLoad::LiveProjectiles() const {
  int alive = 0;
  // An arrow counts only if its object is active and it is still moving, so a result below the
  // number placed shows that some have dropped out.
  for (ForwardMovement* m : _shots) alive += m->GetGameObject()->IsActiveSelf() && m->IsMoving ? 1 : 0;
  return alive;
}

void RegisterStressTypes() { engine::TypeRegistry::Instance().RegisterComponent<StressLoad>("StressLoad"); }
