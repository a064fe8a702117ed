#include "game/weapons/DamageArea.h"

#include "engine/core/Archive.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/combat/IDamageTaker.h"
#include "game/foundation/LayerEnum.h"
#include "game/foundation/PoolManager.h"
#include "game/weapons/ChargeInfo.h"
#include "game/weapons/WeaponData.h"

void DamageArea::Fields(engine::Archive& a) { a.Field("_collider", _collider); }

void DamageArea::Awake() {
  _defaultScale = GetTransform()->GetLocalScale();
  // Off until a strike, even when the template left it on.
  if (engine::Collider* collider = _collider.Get()) collider->SetEnabled(false);
}

// A strike cut short by the pool (its routine is dropped) must not leave the
// collider on for the area's next use.
void DamageArea::OnDisable() {
  _striking = false;
  if (engine::Collider* collider = _collider.Get()) collider->SetEnabled(false);
}

void DamageArea::Setup(ChargeInfo& info) {
  _pool = info.Pool;
  _data = info.Data;
  _enemies.clear();
  _damageCooldown = _data ? _data->PeriodicDamageCooldown() : 0;
  GetTransform()->SetLocalScale(_defaultScale * (_data ? _data->ScaleMod() : 1.0f));
}

void DamageArea::Fire() {
  _nextDamageTime = engine::Time::GameTime() + _damageCooldown;
  Strike();
}

// Fixed updates run before each physics step.
void DamageArea::FixedUpdate() {
  if (_striking) {
    if (_strikeSeen) {
      _striking = false;
      if (engine::Collider* collider = _collider.Get()) collider->SetEnabled(false);
    } else {
      _strikeSeen = true;
    }
  }
  if (!_data || _data->PeriodicDamageCooldown() <= 0) return;
  if (_nextDamageTime > engine::Time::GameTime()) return;
  _nextDamageTime += _damageCooldown;
  Strike();
  _strikeSeen = true;  // this step's physics comes next
}

void DamageArea::Strike() {
  _enemies.clear();
  if (!GetGameObject()->IsActiveInHierarchy()) return;
  _striking = true;
  _strikeSeen = false;
  if (engine::Collider* collider = _collider.Get()) collider->SetEnabled(true);
}

void DamageArea::OnTriggerEnter(engine::Collider& other) {
  if (other.GetLayer() != static_cast<int>(LayerEnum::Enemy) || !_data) return;
  IDamageTaker* enemy = other.GetGameObject()->GetComponentInParent<IDamageTaker>();
  if (!enemy || enemy->IsDead()) return;
  if (!_enemies.insert(enemy->DamageTakerObject()->GetInstanceID()).second) return;
  enemy->TakeDamage(_data->WeaponDamage(), _data->KnockbackPower());
}
