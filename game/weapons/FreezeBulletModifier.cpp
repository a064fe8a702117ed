/*
 * Rolls for a slow on each reported hit. Hits arrive by one of two routes, the Bullet's event or
 * this component's own trigger, and both end in TrySlow. Nothing is slowed until Setup has
 * supplied the weapon's numbers.
 */
#include "game/weapons/FreezeBulletModifier.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/combat/IDamageTaker.h"
#include "game/foundation/LayerEnum.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/WeaponData.h"
#include "game/weapons/WeaponEffects.h"

void FreezeBulletModifier::Awake() {
  if (Bullet* bullet = GetComponent<Bullet>()) {
    _bullet = bullet;
    _hitToken = bullet->OnHitEnemy.Add([this](IDamageTaker* enemy) { TrySlow(enemy); });
  }
}

void FreezeBulletModifier::OnDestroy() {
  // The subscribed callback holds a plain pointer to this component, so it must not outlive it.
  if (Bullet* bullet = _bullet.Get()) bullet->OnHitEnemy.Remove(_hitToken);
}

void FreezeBulletModifier::Setup(PoolManager* pool, std::shared_ptr<WeaponData> data) {
  _pool = pool;
  _data = std::move(data);
}

void FreezeBulletModifier::OnTriggerEnter(engine::Collider& other) {
  // With a Bullet present its event already reports the hit; going on would roll twice for one
  // contact.
  if (_bullet || other.GetLayer() != static_cast<int>(LayerEnum::Enemy)) return;
  TrySlow(Bullet::LiveEnemyOf(other));
}

void FreezeBulletModifier::TrySlow(IDamageTaker* enemy) {
  // The event comes after the damage, so the enemy may have just died.
  if (!enemy || !_data || enemy->IsDead()) return;
  // A chance of 0 never slows, though the draw can come out exactly 0.
  const float draw = engine::Random::Value();
  if (_data->SlowChance() <= 0 || _data->SlowChance() < draw) return;
  WeaponEffects::Show(_pool.Get(), _data->SlowFX(), _data->Charges(), GetTransform()->GetPosition());
  enemy->ApplySlowModifier(_data->SlowMod(), _data->SlowTime());
}
