#include "game/config/PerkSetConfig.h"

PerkSetConfig::PerkSetConfig() : LevelledSetConfig({"PerkSetConfig", "perk", "_weightChance", "_perksConfigs"}) {}

void PerkSetConfig::Fields(engine::Archive& a) { LevelledFields(a); }

// An owned perk applies the entry of its level; a set without entries has
// nothing to apply.
void PerkSetConfig::OnValidate(engine::AssetContext& context) { ValidateLevels(context); }

const std::string& PerkSetConfig::GetIcon(int32_t level) const { return LevelAt(level).Icon(); }
const std::string& PerkSetConfig::GetDescription(int32_t level) const { return LevelAt(level).Description(); }
