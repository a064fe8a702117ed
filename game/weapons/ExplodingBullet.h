#pragma once
// The projectile of a thrown weapon. It deals no damage itself: on touching
// an enemy, an obstacle or the ground it shows the weapon's hit effect,
// places its damage area on the ground below it, fires the area (which the
// pool takes back after the weapon's life time) and deactivates itself.
// Whatever else it touches (pick-ups, the hero) it flies through. The pool
// takes the projectile itself back when its flight time ends.

#include "engine/core/Ref.h"
#include "game/weapons/Bullet.h"

class DamageArea;

class ExplodingBullet : public Bullet {
 public:
  DamageArea* GetDamageArea() const { return _damageArea.Get(); }
  // The area this throw leaves. An area handed to an earlier throw of this
  // copy that never exploded goes back to the pool here, so throws that hit
  // nothing do not keep areas out of the pool for good.
  void SetDamageArea(DamageArea* area);

 protected:
  void HandleContact(engine::Collider& other) override;

 private:
  void Explode();

  engine::Ref<DamageArea> _damageArea;
  bool _exploded = false;  // the current area has been placed and fired
};
