#pragma once
// The nearest-enemy finder that every weapon carries (one per weapon, on the
// hero's object). A search lists every collider on the Enemy layer within
// Radius of the component's position; TryUpdate searches at most once per
// CollidersUpdatePeriod seconds of game time and sorts the result nearest
// first, so between searches a weapon aims at the enemies found last (their
// positions are read when aiming). Entries are weak handles: one reads null
// once its enemy is destroyed, and a pooled enemy's entry stays valid.

#include <vector>

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

class NeariestColliders : public engine::Component {
 public:
  void Fields(engine::Archive& a) override;

  // Searches now; the list keeps the query's order and ClosestCollider stays.
  void ForceUpdate();
  // When the period has passed: searches, sorts nearest first (ties keep
  // their order) and sets ClosestCollider; otherwise changes nothing.
  void TryUpdate();

  const std::vector<engine::Ref<engine::Collider>>& NearestColliders() const { return _nearestColliders; }
  engine::Collider* ClosestCollider() const { return _closestCollider.Get(); }
  float Radius() const { return _radius; }
  void SetRadius(float radius) { _radius = radius; }
  float CollidersUpdatePeriod() const { return _collidersUpdatePeriod; }
  void SetCollidersUpdatePeriod(float seconds) { _collidersUpdatePeriod = seconds; }

 private:
  float _collidersUpdatePeriod = 0.5f;  // seconds between two searches at least
  std::vector<engine::Ref<engine::Collider>> _nearestColliders;
  engine::Ref<engine::Collider> _closestCollider;
  float _radius = 20;
  float _nextColliderUpdateTime = 0;
  std::vector<engine::Collider*> _found;  // the query's buffer, kept between searches
};
