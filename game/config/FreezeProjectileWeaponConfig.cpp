/*
 * Adds the slow values to the projectile level and fires under its own kind.
 */
#include "game/config/FreezeProjectileWeaponConfig.h"

void FreezeProjectileWeaponConfig::Fields(engine::Archive& a) {
  // The base call archives the shared weapon and projectile fields as well.
  ProjectileWeaponConfig::Fields(a);
  a.Field("_slowChance", _slowChance);
  a.Field("_slowMod", _slowMod);
  a.Field("_slowTime", _slowTime);
  a.Field("_slowFX", _slowFX);
}

// Names this class, so the projectile firing is not used.
void FreezeProjectileWeaponConfig::FireCharge(ChargeInfo& info) { Fire(typeid(FreezeProjectileWeaponConfig), info); }
