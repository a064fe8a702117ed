/*
 * Finds enemy colliders with a sphere query and orders them by distance. TryUpdate waits for the
 * period, lets ForceUpdate refill the list, then sorts it and stores the front entry. Both share
 * one timer, so a forced search also postpones the next sorted one.
 */
#include "game/combat/NeariestColliders.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/foundation/LayerEnum.h"

void NeariestColliders::Fields(engine::Archive& a) {
  a.Field("_collidersUpdatePeriod", _collidersUpdatePeriod).Min(0.0f);
  a.Field("Radius", _radius).Min(0.0f);
}

void NeariestColliders::ForceUpdate() {
  // Cleared before the world is looked up, so without a physics world the list ends up empty.
  _nearestColliders.clear();
  if (engine::PhysicsWorld* world = engine::PhysicsWorld::Find()) {
    world->OverlapSphere(GetTransform()->GetPosition(), _radius, _found,
                         static_cast<uint32_t>(LayerMaskHelper::ID(LayerEnum::Enemy)));
    _nearestColliders.reserve(_found.size());
    for (engine::Collider* c : _found) _nearestColliders.emplace_back(c);
  }
  // A search at 3.0 with a period of 0.5 makes TryUpdate wait until 3.5.
  _nextColliderUpdateTime = engine::Time::GameTime() + _collidersUpdatePeriod;
}

void NeariestColliders::TryUpdate() {
  if (_nextColliderUpdateTime > engine::Time::GameTime()) return;
  ForceUpdate();
  const engine::Vector3 origin = GetTransform()->GetPosition();
  // Distances once per entry, then a stable sort of (distance, index) pairs.
  struct Entry {
    // Squared distances sort in the same order and save the square root.
    float sqrDistance;
    size_t index;
  };
  std::vector<Entry> entries;
  entries.reserve(_nearestColliders.size());
  for (size_t i = 0; i < _nearestColliders.size(); ++i) {
    const engine::Vector3 d = _nearestColliders[i]->GetTransform()->GetPosition() - origin;
    entries.push_back({glm::dot(d, d), i});
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.sqrDistance < b.sqrDistance; });
  std::vector<engine::Ref<engine::Collider>> sorted;
  sorted.reserve(entries.size());
  for (const Entry& e : entries) sorted.push_back(_nearestColliders[e.index]);
  _nearestColliders = std::move(sorted);
  // An empty result resets the closest collider, so no enemy from an earlier search lingers.
  _closestCollider = _nearestColliders.empty() ? engine::Ref<engine::Collider>() : _nearestColliders.front();
}
