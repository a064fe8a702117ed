/*
 * Turns trigger contacts into damage, hit effects and, in the end, the projectile's own
 * deactivation. Setup has to come first, since a contact without the weapon's numbers is dropped.
 * Each contact that counts uses up one penetration or ends the flight, and the listeners of
 * OnSetInactive take over from there.
 */
#include "game/weapons/Bullet.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/combat/IDamageTaker.h"
#include "game/foundation/LayerEnum.h"
#include "game/foundation/RandomExtensions.h"
#include "game/weapons/ChargeInfo.h"
#include "game/weapons/WeaponData.h"
#include "game/weapons/WeaponEffects.h"

void Bullet::Awake() {
  _baseScale = GetTransform()->GetLocalScale();
  _collider = GetGameObject()->GetComponentInChildren<engine::Collider>(true);
}

void Bullet::Setup(ChargeInfo& info) {
  _data = info.Data;
  _poolManager = info.Pool;
  _penetrationCount = _data ? _data->Penetration() : 0;
  GetGameObject()->SetActive(true);
  // Scaled from the size stored in Awake, not the current one, so reuse does not multiply one
  // scale onto another.
  GetTransform()->SetLocalScale((_data ? _data->ScaleMod() : 1.0f) * _baseScale);
}

void Bullet::SetInactive() {
  GetGameObject()->SetActive(false);
  OnSetInactive.Invoke();
}

IDamageTaker* Bullet::LiveEnemyOf(engine::Collider& collider) {
  IDamageTaker* enemy = collider.GetGameObject()->GetComponentInParent<IDamageTaker>();
  if (!enemy || enemy->IsDead() || !enemy->DamageTakerObject()->IsActiveInHierarchy()) return nullptr;
  return enemy;
}

void Bullet::OnTriggerEnter(engine::Collider& other) { HandleContact(other); }

void Bullet::HandleContact(engine::Collider& other) {
  if (!_data) return;
  const int layer = other.GetLayer();
  if (layer == static_cast<int>(LayerEnum::Enemy)) {
    IDamageTaker* enemy = LiveEnemyOf(other);
    if (!enemy) return;
    // Index 0 (weight KnockbackChance) knocks back, index 1 does not.
    const float chance = _data->KnockbackChance();
    const bool knocks = RandomExtensions::Probability({chance, 1.0f - chance}) == 0;
    enemy->TakeDamage(_data->WeaponDamage(), knocks ? _data->KnockbackPower() : 0.0f);
    OnHitEnemy.Invoke(enemy);
  } else if (layer == static_cast<int>(LayerEnum::Obstacle)) {
    if (!_data->WallRicochet() && !_data->PenetrateWalls()) SetInactive();
  } else {
    return;
  }

  // With penetration 2, the first two contacts lower the count to 1 and 0, and the third ends the
  // projectile. The active check keeps OnSetInactive from being raised twice when the obstacle
  // branch has already deactivated it.
  if (_penetrationCount <= 0) {
    if (GetGameObject()->IsActiveSelf()) SetInactive();
  } else {
    --_penetrationCount;
  }
  ShowHitEffect();
}

void Bullet::ShowHitEffect() {
  if (!_data || !_data->OnHitFX()) return;
  WeaponEffects::Show(_poolManager.Get(), _data->OnHitFX(), _data->Charges(), GetTransform()->GetPosition());
}
