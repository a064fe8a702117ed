/*
 * Declares the thrown weapon's settings after the base weapon's own and sends each charge to Fire
 * under this class's type.
 */
#include "game/config/ThrowableAreaDamageWeaponConfig.h"

void ThrowableAreaDamageWeaponConfig::Fields(engine::Archive& a) {
  BaseWeaponConfig::Fields(a);
  a.Field("_projectileLifeTime", _projectileLifeTime);
  a.Field("_projectileStartPositionOffset", _projectileStartPositionOffset);
  a.Field("_targetType", _targetType);
  a.Field("_periodicDamageCooldown", _periodicDamageCooldown);
  a.Field("_spawnRadius", _spawnRadius);
  a.Field("_projectilePrefab", _projectilePrefab);
  a.Field("_damageAreaPrefab", _damageAreaPrefab);
  a.Field("_onHitFx", _onHitFx);
}

// The type is named outright, so a subclass that does not override this fires under the same key.
void ThrowableAreaDamageWeaponConfig::FireCharge(ChargeInfo& info) {
  Fire(typeid(ThrowableAreaDamageWeaponConfig), info);
}
