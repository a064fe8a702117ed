/*
 * Fills a new hero with default starting attributes, hands every field to the archive, and reports
 * a hero without an experience table or starting weapon.
 */
#include "game/config/HeroConfig.h"

#include "game/config/IdField.h"
#include "game/config/WeaponSetConfig.h"

HeroConfig::HeroConfig() {
  _attributes.SetDamageBase(3);
  _attributes.SetDamageMod(1);
  _attributes.SetArmorBase(0);
  _attributes.SetMaxHealthBase(100);
  _attributes.SetMaxHealthMod(1);
  _attributes.SetHpRegenirationBase(0);
  _attributes.SetCooldownMod(1);
  _attributes.SetScaleMod(1);
  _attributes.SetMovingSpeedBase(5);
  _attributes.SetMovingSpeedMod(1);
  _attributes.SetAdditionalChargesBase(0);
  _attributes.SetMagnetRadiusMod(1);
  _attributes.SetXpBoostMod(1);
  _attributes.SetGoldBoosMod(1);
}

// Defined here because the header only forward-declares WeaponSetConfig, while this file includes
// its full type for the reference being destroyed.
HeroConfig::~HeroConfig() = default;

void HeroConfig::Fields(engine::Archive& a) {
  a.Field("_commonConfig", _commonConfig);
  // The minimum is 1 because ids count from 1; the member's default of 0 means none was authored.
  IdField(a, "_id", _id, 1);
  a.Field("_icon", _icon);
  a.Field("_name", _name);
  a.Field("_description", _description);
  a.Field("_maxXps", _maxXps);
  a.Field("_defaultWeapon", _defaultWeapon);
  a.Field("_attributes", _attributes);
  a.Field("_cost", _cost);
}

void HeroConfig::OnValidate(engine::AssetContext& context) {
  if (!_maxXps) context.Error("_maxXps", "a hero needs its experience table");
  if (!_defaultWeapon) context.Error("_defaultWeapon", "a hero needs the weapon it starts every run with");
}
