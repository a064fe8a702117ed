#pragma once
// A projectile level whose hits may slow the enemy: the chance of a slowing
// hit, the slow modifier handed to the enemy, how long it lasts (seconds) and
// the effect shown. It fires exactly one projectile per charge.

#include "game/config/ProjectileWeaponConfig.h"

class FreezeProjectileWeaponConfig : public ProjectileWeaponConfig {
 public:
  void Fields(engine::Archive& a) override;
  void FireCharge(ChargeInfo& info) override;

  float SlowChance() const { return _slowChance; }
  float SlowMod() const { return _slowMod; }
  float SlowTime() const { return _slowTime; }
  const engine::AssetRef<engine::Template>& SlowFX() const { return _slowFX; }

 private:
  float _slowChance = 0.5f;
  float _slowMod = 0.8f;
  float _slowTime = 2;
  engine::AssetRef<engine::Template> _slowFX;
};
