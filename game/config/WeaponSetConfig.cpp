#include "game/config/WeaponSetConfig.h"

#include <stdexcept>

#include "game/config/IdField.h"
#include "game/config/NotImplementedError.h"

void WeaponSetConfig::Fields(engine::Archive& a) {
  IdField(a, "_id", _id);
  a.Field("_name", _name);
  a.Field("_weigthChance", _weigthChance);
  a.Field("_unlockLevel", _unlockLevel);
  a.Field("_weapons", _weapons);
  a.Field("_onAddWeaponSpecialRules", _onAddWeaponSpecialRules);
  a.Field("_levelUpSpecialRules", _levelUpSpecialRules);
  a.Field("_preFireSpecialRules", _preFireSpecialRules);
}

void WeaponSetConfig::OnValidate(engine::AssetContext& context) {
  for (size_t i = 0; i < _weapons.size(); ++i) {
    if (_weapons[i]) {
      _weapons[i]->SetId(_id);
    } else {
      context.Error("_weapons[" + std::to_string(i) + "]", "a weapon level configuration is needed here");
    }
  }
  // The weapon controller looks up the level in force; an empty list has none.
  if (_weapons.empty()) context.Error("_weapons", "a weapon set needs at least one level");
  if (_weigthChance < 0) context.Error("_weigthChance", "a weight cannot be negative");
}

float WeaponSetConfig::Value() const { throw NotImplementedError("WeaponSetConfig.Value"); }
void WeaponSetConfig::SetValue(float) { throw NotImplementedError("WeaponSetConfig.Value"); }

const BaseWeaponConfig& WeaponSetConfig::Level(int32_t level) const {
  if (level < 0 || level >= MaxLevel() || !_weapons[level])
    throw std::out_of_range("weapon set \"" + _name + "\" has no level index " + std::to_string(level));
  return *_weapons[level];
}

const std::string& WeaponSetConfig::GetIcon(int32_t level) const { return Level(level).WeaponIcon(); }
const std::string& WeaponSetConfig::GetDescription(int32_t level) const { return Level(level).Description(); }
