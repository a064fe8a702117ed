/*
 * Loads an area weapon's settings after the base's and hands its charges to the shared firing.
 */
#include "game/config/AreaDamageWeaponConfig.h"

void AreaDamageWeaponConfig::Fields(engine::Archive& a) {
  BaseWeaponConfig::Fields(a);
  a.Field("_periodicDamageCooldown", _periodicDamageCooldown);
  a.Field("_areaSpawnType", _areaSpawnType);
  a.Field("_radius", _radius);
  a.Field("_distance", _distance);
  a.Field("_objectPrefab", _objectPrefab);
  a.Field("_onHitFx", _onHitFx);
}

// The key names this class, whatever the object's dynamic type.
void AreaDamageWeaponConfig::FireCharge(ChargeInfo& info) { Fire(typeid(AreaDamageWeaponConfig), info); }
