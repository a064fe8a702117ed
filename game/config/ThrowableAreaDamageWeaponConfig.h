#pragma once
// A weapon level that throws a projectile which leaves a damage area where
// it lands: the flight time after which an unexploded projectile goes back
// (seconds), its start offset from the hero, where it flies, how often the
// landed area strikes again (seconds), the target and enemy-search radius and
// the templates. Here the base life time is the landed area's.

#include "engine/assets/Template.h"
#include "engine/core/Math.h"
#include "game/config/BaseWeaponConfig.h"

class ThrowableAreaDamageWeaponConfig : public BaseWeaponConfig {
 public:
  void Fields(engine::Archive& a) override;
  ::WeaponType WeaponType() const override { return ::WeaponType::ThrowableAreaDamage; }
  void FireCharge(ChargeInfo& info) override;

  float ProjectileLifeTime() const { return _projectileLifeTime; }
  const engine::Vector3& ProjectileStartPositionOffset() const { return _projectileStartPositionOffset; }
  ThrowableTargetType TargetType() const { return _targetType; }
  float PeriodicDamageCooldown() const { return _periodicDamageCooldown; }
  float SpawnRadius() const { return _spawnRadius; }
  const engine::AssetRef<engine::Template>& ProjectilePrefab() const { return _projectilePrefab; }
  const engine::AssetRef<engine::Template>& DamageAreaPrefab() const { return _damageAreaPrefab; }
  const engine::AssetRef<engine::Template>& OnHitFx() const { return _onHitFx; }

 private:
  float _projectileLifeTime = 0;
  engine::Vector3 _projectileStartPositionOffset{0, 0, 0};
  ThrowableTargetType _targetType = ThrowableTargetType::None;
  float _periodicDamageCooldown = 0;
  float _spawnRadius = 10;
  engine::AssetRef<engine::Template> _projectilePrefab;
  engine::AssetRef<engine::Template> _damageAreaPrefab;
  engine::AssetRef<engine::Template> _onHitFx;
};
