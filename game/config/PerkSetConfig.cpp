#include "game/config/PerkSetConfig.h"

#include <stdexcept>

#include "game/config/IdField.h"
#include "game/config/NotImplementedError.h"

void PerkSetConfig::Fields(engine::Archive& a) {
  IdField(a, "_id", _id);
  a.Field("_name", _name);
  a.Field("_weightChance", _weightChance);
  a.Field("_unlockLevel", _unlockLevel);
  a.Field("_perksConfigs", _perksConfigs);
}

void PerkSetConfig::OnValidate(engine::AssetContext& context) {
  for (size_t i = 0; i < _perksConfigs.size(); ++i) {
    if (_perksConfigs[i]) {
      _perksConfigs[i]->SetId(_id);
    } else {
      context.Error("_perksConfigs[" + std::to_string(i) + "]", "a perk level configuration is needed here");
    }
  }
  // An owned perk applies the entry of its level; a set without entries has
  // nothing to apply.
  if (_perksConfigs.empty()) context.Error("_perksConfigs", "a perk set needs at least one level");
  if (_weightChance < 0) context.Error("_weightChance", "a weight cannot be negative");
}

float PerkSetConfig::Value() const { throw NotImplementedError("PerkSetConfig.Value"); }
void PerkSetConfig::SetValue(float) { throw NotImplementedError("PerkSetConfig.Value"); }

const PerkConfig& PerkSetConfig::Entry(int32_t level) const {
  if (level < 0 || level >= MaxLevel() || !_perksConfigs[level])
    throw std::out_of_range("perk set \"" + _name + "\" has no level index " + std::to_string(level));
  return *_perksConfigs[level];
}

const std::string& PerkSetConfig::GetIcon(int32_t level) const { return Entry(level).Icon(); }
const std::string& PerkSetConfig::GetDescription(int32_t level) const { return Entry(level).Description(); }
