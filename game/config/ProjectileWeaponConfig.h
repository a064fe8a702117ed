#pragma once
// A weapon level that fires projectiles: how each one aims, how many hits
// and ricochets it survives, its spread (degrees) and sideways start offset,
// how many fly per charge, and its templates. The shot counter is run-time
// state on the asset: not stored, 0 when the asset is loaded and never reset,
// so star patterns go on from one run to the next while the app stays open.
// Orbiting projectiles fire through this class's firing.

#include <string>

#include "engine/assets/Template.h"
#include "game/config/BaseWeaponConfig.h"

class ProjectileWeaponConfig : public BaseWeaponConfig {
 public:
  void Fields(engine::Archive& a) override;
  ::WeaponType WeaponType() const override { return ::WeaponType::ProjectileShot; }
  void FireCharge(ChargeInfo& info) override;

  ProjectileWeaponTarget Target() const { return _target; }
  int Penetration() const { return _penetration; }
  bool PenetrateWalls() const { return _penetrateWalls; }
  bool WallRicochet() const { return _wallRicochet; }
  bool EnemyRicochet() const { return _enemyRicochet; }
  float ScatterAngle() const { return _scatterAngle; }
  float RandomStartPositionOffset() const { return _randomStartPositionOffset; }
  int NumberOfBulletsPerCharge() const { return _numberOfShotsPerCharge; }
  const engine::AssetRef<engine::Template>& ProjectilePrefab() const { return _projectilePrefab; }
  const engine::AssetRef<engine::Template>& OnHitFX() const { return _onHitFX; }

  int ShotsCount() const { return _shotsCount; }
  void SetShotsCount(int count) { _shotsCount = count; }

 private:
  ProjectileWeaponTarget _target = ProjectileWeaponTarget::None;
  int _penetration = 0;  // further hits survived; also the ricochets its movement may make
  bool _penetrateWalls = false;
  bool _wallRicochet = false;
  bool _enemyRicochet = false;
  float _scatterAngle = 0;
  float _randomStartPositionOffset = 0;
  int _numberOfShotsPerCharge = 1;
  engine::AssetRef<engine::Template> _projectilePrefab;
  engine::AssetRef<engine::Template> _onHitFX;
  int _shotsCount = 0;  // run-time, not a field
};
