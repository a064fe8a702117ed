/*
 * Declares the projectile settings after the base weapon's own and sends each charge to Fire under
 * this class's type.
 */
#include "game/config/ProjectileWeaponConfig.h"

void ProjectileWeaponConfig::Fields(engine::Archive& a) {
  BaseWeaponConfig::Fields(a);
  a.Field("_target", _target);
  a.Field("_penetration", _penetration).Min(0);
  a.Field("_penetrateWalls", _penetrateWalls);
  a.Field("_wallRicochet", _wallRicochet);
  a.Field("_enemyRicochet", _enemyRicochet);
  a.Field("_scatterAngle", _scatterAngle).Min(0);
  a.Field("_randomStartPositionOffset", _randomStartPositionOffset);
  a.Field("_numberOfShotsPerCharge", _numberOfShotsPerCharge).Min(1);
  a.Field("_projectilePrefab", _projectilePrefab);
  a.Field("_onHitFX", _onHitFX);
}

// The key is this class by name, not typeid(*this), so a subclass that keeps this override fires
// the same way.
void ProjectileWeaponConfig::FireCharge(ChargeInfo& info) { Fire(typeid(ProjectileWeaponConfig), info); }
