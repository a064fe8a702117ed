#pragma once
// One upgradable perk: one entry per level (entry 0 is level 1), its id (key
// of the saved global perk levels and of the perks owned in a run), name,
// weight in weighted draws and the first arena, counted from 1, from which it
// can be newly offered. Loading copies the set's id into every entry.

#include <cstdint>
#include <span>
#include <string>

#include "game/config/LevelledSetConfig.h"
#include "game/config/PerkConfig.h"

class PerkSetConfig : public LevelledSetConfig<PerkConfig> {
 public:
  PerkSetConfig();

  void Fields(engine::Archive& a) override;
  void OnValidate(engine::AssetContext& context) override;

  ::UpgradeType UpgradeType() const override { return ::UpgradeType::HeroAttribute; }
  const std::string& GetIcon(int32_t level) const override;
  const std::string& GetDescription(int32_t level) const override;

  std::span<const engine::AssetRef<PerkConfig>> PerksConfigs() const { return Levels(); }
};
