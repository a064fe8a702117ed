/*
 * Fits weapons into the shared levelled-set code: the constructor supplies its labels and field
 * names, Fields adds the rule lists after the shared fields, and icon and description come from
 * the level itself.
 */
#include "game/config/WeaponSetConfig.h"

WeaponSetConfig::WeaponSetConfig() : LevelledSetConfig({"WeaponSetConfig", "weapon", "_weigthChance", "_weapons"}) {}

void WeaponSetConfig::Fields(engine::Archive& a) {
  LevelledFields(a);
  a.Field("_onAddWeaponSpecialRules", _onAddWeaponSpecialRules);
  a.Field("_levelUpSpecialRules", _levelUpSpecialRules);
  a.Field("_preFireSpecialRules", _preFireSpecialRules);
}

// The weapon controller looks up the level in force; an empty list has none.
void WeaponSetConfig::OnValidate(engine::AssetContext& context) { ValidateLevels(context); }

// Index 1 is the second level, which an offer shows to a hero owning level 1.
const std::string& WeaponSetConfig::GetIcon(int32_t level) const { return LevelAt(level).WeaponIcon(); }
const std::string& WeaponSetConfig::GetDescription(int32_t level) const { return LevelAt(level).Description(); }
