#include "app/AutoplaySteering.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/norm.hpp>
#include <glm/gtx/rotate_vector.hpp>

#include "engine/physics/PhysicsWorld.h"
#include "game/arena/ArenaController.h"
#include "game/foundation/LayerEnum.h"
#include "game/hero/Player.h"

namespace {

constexpr float kThreatRadius = 7.0f;      // enemies farther than this are ignored
constexpr float kPickUpRadius = 22.0f;     // pick-ups farther than this are ignored
constexpr float kObstacleLookAhead = 1.8f;
constexpr float kBossRange = 3.0f;         // how close the bot circles a boss it fights
constexpr float kFightHealth = 0.45f;      // below this share of its health it stops fighting
constexpr float kEngageHealth = 0.5f;      // a short-reach hero above this share walks into the crowd

engine::Vector3 Flat(engine::Vector3 v) {
  v.y = 0;
  return v;
}

}  // namespace

engine::Vector3 AutoplaySteering::Direction(const Player& hero, const ArenaController& arena, float gameTime,
                                            const Enemy* focus, bool allOut) {
  const engine::Vector3 h = Flat(hero.GetTransform()->GetPosition());
  const float health = hero.MaxHP() > 0 ? hero.HP() / hero.MaxHP() : 1.0f;
  if (focus && (focus->IsDead() || (health < kFightHealth && !allOut))) focus = nullptr;

  // Flee: each close enemy pushes by 1 / distance, bosses five times harder.
  // A short-reach hero in good health flees only what is well inside its
  // reach and walks towards the nearest enemy.
  const bool engage = _reach < kThreatRadius && health > kEngageHealth && !focus;
  const float threat = engage ? std::max(0.5f * _reach, 1.0f) : kThreatRadius;
  engine::Vector3 flee(0);
  engine::Vector3 nearest(0);
  float nearestDist2 = 1e9f;
  int close = 0;
  for (Enemy* e : arena.Enemies()) {
    if (!e || e->IsDead() || e == focus) continue;
    const engine::Vector3 d = h - Flat(e->GetTransform()->GetPosition());
    const float dist2 = glm::length2(d);
    if (dist2 < nearestDist2) {
      nearestDist2 = dist2;
      nearest = -d;
    }
    if (dist2 > threat * threat || dist2 < 1e-6f) continue;
    const float weight = (e->Config() && e->Config()->Hp() > 100 ? 5.0f : 1.0f);
    flee += d * (weight / dist2);
    ++close;
  }

  // Seek: the best pick-up by worth over distance.
  const float hurt = 1.0f - health;
  engine::Vector3 seek(0);
  float best = 0;
  for (Collectable* c : arena.Collectables()) {
    if (!c) continue;
    const engine::Vector3 d = Flat(c->Position()) - h;
    const float dist = std::sqrt(glm::length2(d));
    if (dist > kPickUpRadius || dist < 1e-3f) continue;
    float worth = 1.0f;
    switch (c->Type()) {
      case CollectableType::Chest: worth = 6.0f; break;
      case CollectableType::Hp: worth = 1.0f + 8.0f * hurt; break;
      case CollectableType::Magnet: worth = 4.0f; break;
      case CollectableType::Currency: worth = 1.5f; break;
      default: break;
    }
    const float score = worth / (1.0f + dist);
    if (score > best) {
      best = score;
      seek = d / dist;
    }
  }

  // Walls: a push back inside that grows over the last 8 units.
  engine::Vector3 wall(0);
  for (int axis : {0, 2}) {
    const float over = std::fabs(h[axis]) - (_halfSize - 8.0f);
    if (over > 0) wall[axis] = -std::copysign(over / 8.0f, h[axis]) * 2.0f;
  }

  // Fight: towards the boss down to close range, then round it.
  engine::Vector3 fight(0);
  if (focus) {
    const engine::Vector3 d = Flat(focus->GetTransform()->GetPosition()) - h;
    const float dist = std::sqrt(glm::length2(d));
    if (dist > 1e-3f) {
      const engine::Vector3 towards = d / dist;
      const engine::Vector3 round(-towards.z, 0, towards.x);
      fight = towards * std::clamp((dist - kBossRange) / 2.0f, -1.0f, 1.0f) * 2.0f + round;
    }
  }

  engine::Vector3 approach(0);
  if (engage && nearestDist2 < 1e8f) {
    const float dist = std::sqrt(nearestDist2);
    if (dist > 0.7f * _reach && dist > 1e-3f) approach = nearest / dist;
  }

  // Fighting, the bot pushes through the crowd round the boss and only
  // turns back once hurt.
  const float fleeWeight = focus ? (allOut ? 0.0f : 0.8f) : 3.0f;
  engine::Vector3 dir =
      seek * (close > 0 ? 0.6f : 1.0f) * (focus ? 0.3f : 1.0f) + flee * fleeWeight + fight + wall + approach;
  if (glm::length2(dir) < 1e-6f) {
    // Nothing near: drift to the middle, where the arena has room to run.
    dir = glm::length2(h) > 4.0f ? -h : engine::Vector3(0);
  }

  // A hero that has hardly moved for a second takes a sideways detour.
  if (_lastCheckTime < 0 || gameTime - _lastCheckTime > 1.0f) {
    if (_lastCheckTime >= 0 && glm::length2(h - _lastCheckPosition) < 0.25f && glm::length2(dir) > 0) {
      _detourSide = -_detourSide;
      _detour = glm::rotateY(engine::SafeNormalize(dir), 1.3f * static_cast<float>(_detourSide));
      _detourUntil = gameTime + 0.8f;
    }
    _lastCheckTime = gameTime;
    _lastCheckPosition = h;
  }
  if (gameTime < _detourUntil) dir = _detour;

  dir = engine::SafeNormalize(Flat(dir));
  if (glm::length2(dir) == 0) return dir;
  return AvoidObstacles(h, dir);
}

engine::Vector3 AutoplaySteering::AvoidObstacles(const engine::Vector3& from, engine::Vector3 dir) const {
  engine::PhysicsWorld* physics = engine::PhysicsWorld::Find();
  if (!physics) return dir;
  const uint32_t mask = static_cast<uint32_t>(LayerMaskHelper::ID(LayerEnum::Obstacle));
  const engine::Vector3 origin = from + engine::Vector3(0, 1, 0);
  // The first of the headings fanning out from the wanted one that is free.
  for (float turn : {0.0f, 0.6f, -0.6f, 1.2f, -1.2f, 1.8f, -1.8f}) {
    const engine::Vector3 candidate = glm::rotateY(dir, turn);
    if (physics->RaycastAll(origin, candidate, kObstacleLookAhead, mask).empty()) return candidate;
  }
  return dir;
}
