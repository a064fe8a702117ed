/*
 * Adds attribute blocks together and ties them to the archive. ApplyPerk and Fields each go
 * through the same fourteen members, so a new attribute has to be entered in both: left out of the
 * first it would ignore perks, left out of the second it would not be archived.
 */
#include "game/config/AttributesData.h"

// Multipliers are summed, not compounded: a _damageMod of 1 with two bonuses of 0.1 ends at 1.2,
// not 1.21. The order of perks therefore matters only to float rounding.
void AttributesData::ApplyPerk(const AttributesData& perkData) {
  _damageBase += perkData._damageBase;
  _damageMod += perkData._damageMod;
  _armorBase += perkData._armorBase;
  _maxHealthBase += perkData._maxHealthBase;
  _maxHealthMod += perkData._maxHealthMod;
  _hpRegenirationBase += perkData._hpRegenirationBase;
  _cooldownMod += perkData._cooldownMod;
  _scaleMod += perkData._scaleMod;
  _movingSpeedBase += perkData._movingSpeedBase;
  _movingSpeedMod += perkData._movingSpeedMod;
  _additionalChargesBase += perkData._additionalChargesBase;
  _magnetRadiusMod += perkData._magnetRadiusMod;
  _xpBoostMod += perkData._xpBoostMod;
  _goldBoosMod += perkData._goldBoosMod;
}

void AttributesData::Fields(engine::Archive& a) {
  a.Field("_damageBase", _damageBase);
  a.Field("_damageMod", _damageMod);
  a.Field("_armorBase", _armorBase);
  a.Field("_maxHealthBase", _maxHealthBase);
  a.Field("_maxHealthMod", _maxHealthMod);
  a.Field("_hpRegenirationBase", _hpRegenirationBase);
  a.Field("_cooldownMod", _cooldownMod);
  a.Field("_scaleMod", _scaleMod);
  a.Field("_movingSpeedBase", _movingSpeedBase);
  a.Field("_movingSpeedMod", _movingSpeedMod);
  a.Field("_additionalChargesBase", _additionalChargesBase);
  a.Field("_magnetRadiusMod", _magnetRadiusMod);
  a.Field("_xpBoostMod", _xpBoostMod);
  a.Field("_goldBoosMod", _goldBoosMod);
}
