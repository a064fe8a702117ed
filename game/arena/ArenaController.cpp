/*
 * Moves enemies and pick-ups through the same cycle: a copy comes from the pool, is set up, enters
 * a tracked set and is subscribed to, and an event later takes it out and hands it back. Update
 * advances the waves, which decide what is spawned, and then updates what the two sets hold.
 * Pooled copies are used again, so the handlers must come off whenever one leaves a set, or its
 * next use would report twice. Init supplies the pool and SetupArena the wave; both must run
 * before StartArena can spawn.
 */
#include "game/arena/ArenaController.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMesh.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/arena/CurrencyCollectable.h"
#include "game/hero/Player.h"

namespace {

constexpr int kPoolSize = 10;  // copies made when a template's pool is first needed

// A random point of the unit disc, normalised: a uniformly random direction,
// or zero when the point drawn lies within 1e-5 of the centre.
engine::Vector2 RandomDirection() {
  const float angle = engine::Random::Range(0.0f, 6.28318531f);
  // The square root spreads the points evenly over the disc's area: a draw of 0.25 gives radius
  // 0.5, which encloses a quarter of it. Normalising then discards the radius, except for the zero
  // case.
  const float radius = std::sqrt(engine::Random::Value());
  const engine::Vector2 p(std::cos(angle) * radius, std::sin(angle) * radius);
  const float length = glm::length(p);
  return length > 1e-5f ? p / length : engine::Vector2(0);
}

// Returns a reference, so the fallback text is static and outlives the call. It stands for both a
// null template and one with an empty path.
const std::string& NameOf(const engine::Template* tpl) {
  static const std::string none = "(none)";
  return tpl && !tpl->Path().empty() ? tpl->Path() : none;
}

}  // namespace

void ArenaController::Fields(engine::Archive& a) {
  a.Field("_enemiesSpawnPixelsOffset", _enemiesSpawnPixelsOffset).Range(0.0f, 2000.0f);
}

// A null target is accepted: the magnet is then null too, and spawn positions fall back to the
// world origin. Pick-ups placed in the scene go through RegisterCollectable like spawned ones, so
// chests among them are counted.
void ArenaController::Init(engine::Transform* targetTransform, const engine::AssetRef<PrefabsConfig>& prefabConfig,
                           PoolManager* pool, int playingLoop) {
  _targetTransform = targetTransform;
  _targetMagnet = targetTransform ? targetTransform->GetGameObject()->GetComponentInChildren<MagnetCollider>(true)
                                  : nullptr;
  _pool = pool;
  _prefabConfig = prefabConfig;
  for (Collectable* c : engine::FindObjectsOfType<Collectable>()) RegisterCollectable(c);
  _playingLoop = playingLoop;
}

// Selects the wave but starts nothing: the timers and _isOn stay as they are until StartArena. The
// arena is stored first because ApplyWave reads its wave list.
void ArenaController::SetupArena(const engine::AssetRef<::GameConfig>& gameConfig,
                                 const engine::AssetRef<ArenaConfig>& arena) {
  _gameConfig = gameConfig;
  _arena = arena;
  _waveNumber = 0;
  ApplyWave();
}

// Only the index is clamped, not _waveNumber. With five waves, numbers 4 and 7 both give the fifth
// wave while the number keeps counting. No waves gives null, which the callers test for.
void ArenaController::ApplyWave() {
  const int count = WaveCount();
  _wave = count > 0 ? &_arena->Waves()[std::clamp(_waveNumber, 0, count - 1)] : nullptr;
}

void ArenaController::StartArena() {
  if (!_arena || !_wave) {
    engine::Log::Error("ArenaController on " + GetGameObject()->GetName() +
                       ": StartArena needs SetupArena with an arena of at least one wave");
    return;
  }
  _isOn = true;
  const float now = engine::Time::GameTime();
  // Both timers hold absolute game times. Started at 100 with a wave duration of 60 and an
  // interval of 5, the first wave change is due after 160 and the first spawn check after 105.
  _nextWaveTime = now + _arena->WaveDuration();
  _nextWaveInterval = now + _wave->Interval();
  // The start enemies raise OnSpawnEnemy before OnWaveApplied reports the wave.
  for (int i = 0; i < _arena->StartMobsCount(); ++i) SpawnEnemy();
  OnWaveApplied.Invoke(_waveNumber, WaveCount());
}

void ArenaController::Update() {
  // input: game time, the arena's waves, the tracked enemy count
  // in/out state: wave number and current wave, both timers
  // output: wave changes (with their bosses) and spawns; then the frame's
  //   work of every tracked pick-up and enemy, whether the arena is on or not
  if (_isOn && _wave) {
    const float now = engine::Time::GameTime();
    // At most one wave passes per frame; after a long stall the timer is still behind and the next
    // frames catch up one by one. A change due at 160 but seen at 160.02 sets the next to 220, not
    // 220.02.
    if (now > _nextWaveTime) {
      _nextWaveTime += _arena->WaveDuration();
      ++_waveNumber;
      ApplyWave();
      if (!_wave->BossPrefab().empty()) SpawnMiniBoss();
      // The equality makes the final boss come once, on reaching the last wave; with five waves
      // that is number 4. Later steps keep the last wave's settings and can bring its mini-boss
      // again, but not the final boss.
      if (_waveNumber == WaveCount() - 1 && _arena->FinalBoss()) SpawnFinalBoss();
      OnWaveApplied.Invoke(_waveNumber, WaveCount());
    }
    // Runs after the wave change, so a check in the same frame already uses the new wave's
    // minimum, batch size and interval.
    if (now > _nextWaveInterval) {
      // The minimum only decides whether a batch comes; it does not cap it. With a minimum of 20,
      // a batch of 5 and 19 enemies tracked, the count goes to 24. Bosses are in the same set and
      // count too.
      if (static_cast<int>(_enemies.Count()) < _wave->MinimumMobsCount()) {
        for (int i = 0; i < _wave->MobsPerInterval(); ++i) SpawnEnemy();
      }
      _nextWaveInterval += _wave->Interval();
    }
  }
  _collectables.ForEach([](Collectable& c) { c.ManualUpdate(); });
  _enemies.ForEach([](Enemy& e) { e.ManualUpdate(); }, [](const Enemy& e) { e.PrefetchUpdate(); }, 6);
}

// The timers keep their old times, since StartArena sets both anew. The hero may be gone or carry
// no Player, in which case only the waves stop.
void ArenaController::Pause() {
  _isOn = false;
  engine::Transform* target = _targetTransform.Get();
  if (Player* player = target ? target->GetComponent<Player>() : nullptr) player->DisableWeapons = true;
}

void ArenaController::KillAllEnemies() {
  // Each death takes the enemy out of the set, so walk a copy.
  for (Enemy* enemy : _enemies.Items()) enemy->Kill();
  _enemies.Clear();
}

void ArenaController::CreateCurrencyCollectableAt(const engine::Vector3& position) {
  // Without game rules the value is 0, which CreateCollectable reads as no override, so the gold
  // piece keeps the value it has.
  const int value = _gameConfig && _gameConfig->BasicGameRules() ? _gameConfig->BasicGameRules()->ChestGoldPerkValue() : 0;
  CreateCollectable(CollectableType::Currency, position, XPCrystalType::None, value);
}

// Neither kills the enemies nor returns them to the pool. The handlers come off first because the
// set is the only record of whom to unsubscribe from.
void ArenaController::Clear() {
  for (Enemy* enemy : _enemies.Items()) Unsubscribe(*enemy);
  _enemies.Clear();
}

void ArenaController::OnDestroy() {
  // Pooled enemies and pick-ups may outlive this arena: leave no handler behind.
  Clear();
  // Clear deals with enemies only, so the pick-ups' handlers are taken off here, and the chest
  // count is reset together with the set it describes.
  for (Collectable* c : _collectables.Items()) c->OnCollect().Remove(this, &ArenaController::HandleCollectable);
  _collectables.Clear();
  _chestsOnGround = 0;
}

// --- spawning ---

Enemy* ArenaController::SpawnEnemy() {
  if (!_wave) return nullptr;
  // The place is drawn before the template, so swapping the two steps would change which random
  // numbers each one gets.
  const engine::Vector3 position = GetRandomPositionOutsideScreen(_enemiesSpawnPixelsOffset);
  const auto& prefabs = _wave->EnemiesPrefabs();
  if (prefabs.empty()) {
    engine::Log::Error("ArenaController: wave " + std::to_string(_waveNumber) + " of " + _arena->Path() +
                       " spawns enemies but lists none in _enemiesPrefabs");
    return nullptr;
  }
  const engine::Template* tpl = prefabs[engine::Random::Range(0, static_cast<int>(prefabs.size()))].Get();
  // Spawn has already logged the reason when it returns null, and has tracked the enemy when it
  // succeeds.
  Enemy* enemy = Spawn(tpl);
  if (!enemy) return nullptr;
  if (engine::NavMeshAgent* agent = enemy->Agent(); !agent || !agent->Warp(position)) {
    // No mesh to stand on (a level without navigation): put it there all the same.
    enemy->GetTransform()->SetPosition(position);
  }
  enemy->SetMaxDistance(_arena->DisappearDistance(), _arena->DisappearCheckTimeInterval());
  enemy->OnDeath.Add(this, &ArenaController::HandleEnemyDeath);
  // This handler makes a regular enemy that strays go back to the pool; bosses get
  // HandleBossOutOfRange instead and are moved near the hero.
  enemy->OnOutOfRange.Add(this, &ArenaController::OnEnemyOutOfRange);
  OnSpawnEnemy.Invoke(enemy);
  return enemy;
}

// Needs a current wave with at least one boss template, which Update checks before the call; the
// random pick below has no guard for an empty list.
void ArenaController::SpawnMiniBoss() {
  const engine::Vector3 position = GetRandomPositionOutsideScreen(_enemiesSpawnPixelsOffset);
  const auto& prefabs = _wave->BossPrefab();
  const engine::Template* tpl = prefabs[engine::Random::Range(0, static_cast<int>(prefabs.size()))].Get();
  Enemy* boss = Spawn(tpl);
  if (!boss) return;
  boss->GetTransform()->SetPosition(position);
  boss->SetMaxDistance(_arena->DisappearDistance(), _arena->DisappearCheckTimeInterval());
  boss->OnDeath.Add(this, &ArenaController::HandleEnemyDeath);
  boss->OnOutOfRange.Add(this, &ArenaController::HandleBossOutOfRange);
  OnSpawnMiniBoss.Invoke(boss);
}

// Update calls this only when the arena names a final boss. The boss is placed and subscribed
// before either event goes out, so their handlers can read its position.
void ArenaController::SpawnFinalBoss() {
  const engine::Vector3 position = GetRandomPositionOutsideScreen(_enemiesSpawnPixelsOffset);
  Enemy* boss = Spawn(_arena->FinalBoss().Get());
  if (!boss) return;
  boss->GetTransform()->SetPosition(position);
  boss->SetMaxDistance(_arena->DisappearDistance(), _arena->DisappearCheckTimeInterval());
  boss->OnDeath.Add(this, &ArenaController::HandleEnemyDeath);
  boss->OnOutOfRange.Add(this, &ArenaController::HandleBossOutOfRange);
  OnSpawnFinalBoss.Invoke(boss);
  _finalBossArrival.Invoke(boss->GetTransform());
}

// Each failure returns before the enemy is added, so the set holds only enemies that were fully
// set up. The caller must still place the copy and subscribe to it.
Enemy* ArenaController::Spawn(const engine::Template* tpl) {
  PoolManager* pool = _pool.Get();
  if (!tpl || !tpl->Root() || !pool) {
    engine::Log::Error("ArenaController: cannot spawn " + NameOf(tpl) +
                       (pool ? ": the template is missing" : ": Init has given the arena no pool"));
    return nullptr;
  }
  engine::GameObject* copy = pool->GetFromPool(tpl->Root(), kPoolSize);
  Enemy* enemy = copy ? copy->GetComponent<Enemy>() : nullptr;
  if (!enemy) {
    engine::Log::Error("ArenaController: the template " + NameOf(tpl) + " carries no Enemy");
    // The copy has already left the pool, so it is handed back rather than left in the scene.
    if (copy) pool->ReturnToPool(copy);
    return nullptr;
  }
  // The run's loop picks the multipliers; a loop past the list uses its last entry.
  float hp = 1, damage = 1;
  const auto cycles = _arena->CycleMultiplyDatas();
  // An empty list leaves both multipliers at 1. With three entries, loop 1 takes the second and
  // loop 5 the third.
  if (!cycles.empty()) {
    const auto& cycle = cycles[std::clamp(_playingLoop, 0, static_cast<int>(cycles.size()) - 1)];
    hp = cycle.HPMultiplier();
    damage = cycle.DamageMultiplier();
  }
  enemy->Setup(_gameConfig ? _gameConfig->BasicGameRules() : engine::AssetRef<BasicGameRulesConfig>(), hp, damage);
  _enemies.Add(enemy->Id(), enemy);
  return enemy;
}

engine::Vector3 ArenaController::GetRandomPositionOutsideScreen(float pixelsOffset) const {
  // input: the screen size, the main camera, the navigation mesh, a random direction
  // output: the first direction (turning 15 degrees at a time) whose border
  //   point, pushed out by the offset, lies over the mesh; the offset shrinks
  //   by 100 pixels after every full turn without one
  const float w = static_cast<float>(engine::Screen::Width());
  const float h = static_cast<float>(engine::Screen::Height());
  const engine::Vector2 centre(w * 0.5f, h * 0.5f);
  // The angle from the screen's centre to its corner, which separates directions that leave
  // through a left or right edge from those that leave through the top or bottom. For 1920 by 1080
  // it is about 29.4 degrees.
  const float cornerAngle = glm::degrees(std::atan(h / w));
  const engine::Vector2 d = RandomDirection();
  const engine::Camera* camera = engine::Camera::Main();
  // A zero direction has no border point and would divide by zero below, so it goes straight to
  // the fallback, as does a scene without a main camera.
  while (camera && d != engine::Vector2(0)) {
    for (int i = 0; i < 24; ++i) {
      const float turn = glm::radians(15.0f * static_cast<float>(i));
      const float c = std::cos(turn), s = std::sin(turn);
      const engine::Vector2 v(d.x * c - d.y * s, d.x * s + d.y * c);
      const float ax = std::abs(v.x), ay = std::abs(v.y);
      const float a = glm::degrees(std::atan2(ay, ax));
      // The tolerance counts a direction that points at the corner, give or take rounding, as a
      // side one; both formulas give the same reach there.
      const bool side = a < cornerAngle || std::abs(a - cornerAngle) <= 1e-6f * std::max(a, cornerAngle);
      // The distance along v to the border. On 1920 by 1080, v = (0.6, 0.8) is at 53 degrees, so
      // the reach is 540 / 0.8 = 675 and the border point lies (405, 540) from the centre. An
      // offset of 100 pushes it to (465, 620).
      const float reach = side ? (w * 0.5f) / ax : (h * 0.5f) / ay;
      const engine::Vector2 screen = centre + v * reach + v * pixelsOffset;
      engine::Vector3 ground;
      // A point with no ground under it is skipped and the next direction is tried.
      if (!camera->ScreenPointToGround(screen, ground, 0.0f)) continue;
      if (auto onMesh = engine::NavMesh::SamplePosition(ground, 1.0f)) return *onMesh;
    }
    // An offset of 100 allows two full turns, at 100 and at 0, so 48 tries; 250 allows three, at
    // 250, 150 and 50. A negative offset would move the point onto the visible screen, so the
    // search ends there.
    pixelsOffset -= 100;
    if (pixelsOffset < 0) break;
  }
  const engine::Transform* target = _targetTransform.Get();
  // A fixed step along world z that ignores the hero's facing and is not checked against the mesh:
  // a hero at (3, 0, 7) gives (3, 0, 9).
  return (target ? target->GetPosition() : engine::Vector3(0)) + engine::Vector3(0, 0, 2);
}

// The offset lies in x and y with z at 0, so a caller working on the ground must move y into z, as
// HandleBossOutOfRange does.
engine::Vector3 ArenaController::GetRandomPositionInCircle(float radius, bool isInside) {
  const engine::Vector2 direction = RandomDirection();
  const float distance = isInside ? engine::Random::Range(5.0f, radius) : radius + engine::Random::Range(0.0f, 5.0f);
  return engine::Vector3(direction * distance, 0.0f);
}

// A regular enemy carries one of the two out-of-range handlers and a boss the other. Both are
// removed, so callers need not know which kind they hold.
void ArenaController::Unsubscribe(Enemy& enemy) {
  enemy.OnDeath.Remove(this, &ArenaController::HandleEnemyDeath);
  enemy.OnOutOfRange.Remove(this, &ArenaController::OnEnemyOutOfRange);
  enemy.OnOutOfRange.Remove(this, &ArenaController::HandleBossOutOfRange);
}

// --- enemy events ---

void ArenaController::HandleBossOutOfRange(Enemy* boss) {
  // The boss stays tracked and subscribed, so it can be brought back again and again. Without a
  // target it is left where it is.
  const engine::Transform* target = _targetTransform.Get();
  if (!target) return;
  const float radius = _arena ? _arena->CircleRadius() : 0.0f;
  const engine::Vector3 offset = GetRandomPositionInCircle(radius, false);
  // The offset's y becomes ground z: with the hero at (10, 0, 4) and an offset of (12, -16, 0),
  // the boss lands at (22, 0, -12).
  boss->GetTransform()->SetPosition(target->GetPosition() + engine::Vector3(offset.x, 0.0f, offset.y));
}

// Straying is not a death: nothing drops, and the enemy goes back to the pool without delay.
// Leaving the set lowers the count, so a later spawn check can replace it.
void ArenaController::OnEnemyOutOfRange(Enemy* enemy) {
  enemy->Stop();
  if (PoolManager* pool = _pool.Get()) pool->ReturnToPool(enemy->GetGameObject());
  Unsubscribe(*enemy);
  _enemies.Remove(enemy->Id());
}

// The enemy leaves the set at once, although its body stays for another second, so spawn checks
// count only the living. An enemy without a config or a drop table leaves the drop at None, and
// CreateCollectable then makes nothing.
void ArenaController::HandleEnemyDeath(Enemy* enemy) {
  Unsubscribe(*enemy);
  _enemies.Remove(enemy->Id());
  CollectableType drop = CollectableType::None;
  const EnemyConfig* config = enemy->Config();
  if (config && config->DropConfig()) {
    try {
      drop = config->DropConfig()->GetRandomElement();
    } catch (const std::invalid_argument&) {
      engine::Log::Error("ArenaController: the drop table " + config->DropConfig()->Path() + " of " +
                         config->Path() + " has no chances; the enemy drops nothing");
    }
  }
  CreateCollectable(drop, enemy->GetTransform()->GetPosition(), config ? config->XpType() : XPCrystalType::None,
                    0);
  // Its death animation plays meanwhile.
  if (PoolManager* pool = _pool.Get()) pool->ReturnToPool(enemy->GetGameObject(), 1.0f);
}

// --- pick-ups ---

Collectable* ArenaController::CreateCollectable(CollectableType type, const engine::Vector3& position,
                                                XPCrystalType xpType, int currencyValueOverride) {
  const PrefabsConfig* prefabs = _prefabConfig.Get();
  if (type == CollectableType::None || !prefabs) return nullptr;
  const engine::Template* tpl = nullptr;
  // A missing crystal size is logged, while the other kinds return null silently when their
  // template is not set.
  switch (type) {
    case CollectableType::Xp: {
      auto it = prefabs->XpCollectables().find(xpType);
      if (it != prefabs->XpCollectables().end()) tpl = it->second.Get();
      if (!tpl) {
        engine::Log::Error("ArenaController: " + prefabs->Path() + " has no experience crystal of the size " +
                           std::to_string(static_cast<int>(xpType)));
        return nullptr;
      }
      break;
    }
    case CollectableType::Hp: tpl = prefabs->HpCollectable().Get(); break;
    case CollectableType::Magnet: tpl = prefabs->MagnetCollectable().Get(); break;
    case CollectableType::Chest: tpl = prefabs->ChestCollectable().Get(); break;
    case CollectableType::Currency: tpl = prefabs->CurrencyCollectable().Get(); break;
    default: return nullptr;
  }
  PoolManager* pool = _pool.Get();
  if (!tpl || !tpl->Root() || !pool) return nullptr;
  engine::GameObject* copy = pool->GetFromPool(tpl->Root(), kPoolSize);
  Collectable* collectable = copy ? copy->GetComponent<Collectable>() : nullptr;
  if (!collectable) {
    engine::Log::Error("ArenaController: the template " + NameOf(tpl) + " carries no Collectable");
    if (copy) pool->ReturnToPool(copy);
    return nullptr;
  }
  // Placed and given its value before it is registered, so the tracked set receives a finished
  // pick-up.
  collectable->Setup(position);
  if (currencyValueOverride != 0) {
    // Only a gold piece takes the override; for another kind of pick-up the cast gives null and
    // the value is ignored.
    if (auto* coin = dynamic_cast<CurrencyCollectable*>(collectable)) coin->SetValue(currencyValueOverride);
  }
  RegisterCollectable(collectable);
  return collectable;
}

void ArenaController::RegisterCollectable(Collectable* collectable) {
  // A registered pick-up is subscribed once, however often it is registered.
  collectable->OnCollect().Remove(this, &ArenaController::HandleCollectable);
  collectable->OnCollect().Add(this, &ArenaController::HandleCollectable);
  // Must come before the Add below, which would make Contains true for a new chest and leave it
  // uncounted. Registering the same chest twice therefore counts it once.
  if (collectable->Type() == CollectableType::Chest && !_collectables.Contains(collectable->Id())) ++_chestsOnGround;
  _collectables.Add(collectable->Id(), collectable);
}

void ArenaController::HandleCollectable(Collectable* collectable) {
  collectable->OnCollect().Remove(this, &ArenaController::HandleCollectable);
  if (PoolManager* pool = _pool.Get()) pool->ReturnToPool(collectable->GetGameObject());
  // The count drops only if the chest was really in the set, which keeps it in step with the
  // increment in RegisterCollectable.
  if (_collectables.Remove(collectable->Id()) && collectable->Type() == CollectableType::Chest) --_chestsOnGround;
  switch (collectable->Type()) {
    case CollectableType::Xp:
    case CollectableType::Hp:
    case CollectableType::Chest:
    case CollectableType::Currency:
      break;
    case CollectableType::Magnet: {
      MagnetCollider* magnet = _targetMagnet.Get();
      // Sends the crystals and gold tracked at this moment towards the hero's magnet; health,
      // chests and other magnets stay put, and later drops are not affected. The collected magnet
      // has already left the set.
      _collectables.ForEach([magnet](Collectable& c) {
        if (c.Type() == CollectableType::Xp || c.Type() == CollectableType::Currency) c.SetMagnetTarget(magnet);
      });
      break;
    }
    default:
      engine::Log::Error("Not implemented data collectables type");
      break;
  }
  // Raised last, after the set and chest count are updated, so handlers that query the arena no
  // longer see this pick-up.
  OnCollectCollectable.Invoke(collectable);
}
