#pragma once
// Beside the Bullet of a freezing weapon's projectile: each enemy the
// projectile hits is slowed with the weapon's slow chance (the weapon's slow
// factor for its slow time), with the weapon's slow effect where the
// projectile is. It hears of hits through the Bullet on its object, so the
// slow lands even when that hit ends the projectile; without a Bullet there
// it reacts to enemy contacts itself.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/foundation/PoolManager.h"

class Bullet;
class IDamageTaker;
class WeaponData;

class FreezeBulletModifier : public engine::Component {
 public:
  void Awake() override;
  void OnDestroy() override;
  void OnTriggerEnter(engine::Collider& other) override;

  void Setup(PoolManager* pool, std::shared_ptr<WeaponData> data);
  // Rolls the slow chance and, when it comes up, slows the enemy.
  void TrySlow(IDamageTaker* enemy);

  const std::shared_ptr<WeaponData>& Data() const { return _data; }

 private:
  std::shared_ptr<WeaponData> _data;
  engine::Ref<PoolManager> _pool;
  engine::Ref<Bullet> _bullet;  // the projectile's Bullet, which reports its hits
  engine::EventToken _hitToken;
};
