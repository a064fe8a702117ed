#pragma once
// A projectile of a projectile weapon: a pooled object with a trigger
// collider, a rigid body and a movement beside this component on its root.
// On contact it hits enemies (the weapon's damage, and its knockback power
// at the weapon's knockback chance), is stopped by obstacles unless the
// weapon ricochets off or passes through walls, and survives as many
// further hits as the weapon's penetration. Contacts on other layers are
// ignored. Deactivating itself raises OnSetInactive, on which the weapon
// gives it back to the pool.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "game/foundation/PoolManager.h"

class ChargeInfo;
class IDamageTaker;
class WeaponData;

class Bullet : public engine::Component {
 public:
  engine::Event<> OnSetInactive;
  // The weapon's subscription that gives this copy back to the pool when it
  // deactivates itself; kept so that a reused copy is subscribed once.
  engine::EventToken PoolReturnToken;
  // An enemy hit, raised after its damage (also when the projectile ends
  // with this hit); the freeze modifier slows from here, whatever the order
  // of the components on the projectile.
  engine::Event<IDamageTaker*> OnHitEnemy;

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;

  // Takes the weapon's numbers and pool, activates the projectile and sizes
  // it by the weapon's scale.
  virtual void Setup(ChargeInfo& info);
  // Deactivates the projectile and raises OnSetInactive.
  void SetInactive();

  const std::shared_ptr<WeaponData>& Data() const { return _data; }
  const engine::Vector3& BaseScale() const { return _baseScale; }
  engine::Collider* GetCollider() const { return _collider.Get(); }
  int PenetrationCount() const { return _penetrationCount; }

  // The living, active enemy that owns the collider, or null.
  static IDamageTaker* LiveEnemyOf(engine::Collider& collider);

 protected:
  // What a contact does; the exploding projectile replaces it.
  virtual void HandleContact(engine::Collider& other);
  // The weapon's hit effect at the projectile's position, if it has one.
  void ShowHitEffect();

  std::shared_ptr<WeaponData> _data;
  engine::Ref<PoolManager> _poolManager;
  int _penetrationCount = 0;

 private:
  engine::Vector3 _baseScale{1, 1, 1};  // local scale at creation
  engine::Ref<engine::Collider> _collider;  // first collider on the projectile or its children
};
