#pragma once
// A pooled damage area of an area or thrown weapon. It strikes by switching
// its trigger collider on for one fixed physics step: each enemy touching it
// in that step is hit once with the weapon's damage and full knockback (no
// chance roll, unlike projectiles). While it is active and its weapon has a
// positive strike interval it strikes again every interval (seconds of game
// time); the first repeated strike is due one interval after it was fired,
// so a reused area never strikes on consecutive steps to catch up. Whoever
// places it schedules its return to the pool.

#include <memory>
#include <set>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

class ChargeInfo;
class PoolManager;
class WeaponData;

class DamageArea : public engine::Component {
 public:
  void Fields(engine::Archive& a) override;
  void Awake() override;
  void FixedUpdate() override;
  void OnDisable() override;
  void OnTriggerEnter(engine::Collider& other) override;

  // Takes the weapon's numbers and sizes the area by the weapon's scale.
  void Setup(ChargeInfo& info);
  // Strikes in the next physics step (the one running, when called from a
  // fixed update), and schedules the next repeated strike.
  void Fire();

  engine::Collider* GetCollider() const { return _collider.Get(); }
  const std::shared_ptr<WeaponData>& Data() const { return _data; }
  float NextDamageTime() const { return _nextDamageTime; }

 private:
  void Strike();

  engine::Ref<engine::Collider> _collider;  // off on the template, on only during a strike
  engine::Ref<PoolManager> _pool;
  std::set<int> _enemies;  // instance ids of the enemies hit by the current strike
  float _nextDamageTime = 0;
  float _damageCooldown = 0;
  engine::Vector3 _defaultScale{1, 1, 1};
  std::shared_ptr<WeaponData> _data;
  // A strike keeps the collider on until one physics step has run with it,
  // wherever it was fired from (a frame's update, this area's own fixed
  // update, or a contact handled inside a physics step).
  bool _striking = false;
  bool _strikeSeen = false;  // the physics step now running (or just run) has the collider on
};
