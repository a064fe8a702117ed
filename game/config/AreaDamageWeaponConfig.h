#pragma once
// A weapon level that places damage areas around the hero: how often a
// placed area strikes again while it lives (seconds; 0 or less strikes
// once), where it is placed, the placement and enemy-search radius, the row
// spacing of ordered placement, and its templates.

#include "engine/assets/Template.h"
#include "game/config/BaseWeaponConfig.h"

class AreaDamageWeaponConfig : public BaseWeaponConfig {
 public:
  void Fields(engine::Archive& a) override;
  ::WeaponType WeaponType() const override { return ::WeaponType::AreaDamage; }
  void FireCharge(ChargeInfo& info) override;

  float PeriodicDamageCooldown() const { return _periodicDamageCooldown; }
  ::AreaSpawnType AreaSpawnType() const { return _areaSpawnType; }
  float Radius() const { return _radius; }
  float Distance() const { return _distance; }
  const engine::AssetRef<engine::Template>& ObjectPrefab() const { return _objectPrefab; }
  const engine::AssetRef<engine::Template>& OnHitFx() const { return _onHitFx; }

 private:
  float _periodicDamageCooldown = 1;
  ::AreaSpawnType _areaSpawnType = ::AreaSpawnType::None;
  float _radius = 0;
  float _distance = 0;
  engine::AssetRef<engine::Template> _objectPrefab;
  engine::AssetRef<engine::Template> _onHitFx;
};
