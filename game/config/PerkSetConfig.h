#pragma once
// One upgradable perk: one entry per level (entry 0 is level 1), its id (key
// of the saved global perk levels and of the perks owned in a run), name,
// weight in weighted draws and the first arena, counted from 1, from which it
// can be newly offered. Loading copies the set's id into every entry.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "game/config/IPerkSet.h"
#include "game/config/IUpgradeConfig.h"
#include "game/config/PerkConfig.h"

class PerkSetConfig : public engine::Asset, public IUpgradeConfig, public IPerkSet {
 public:
  void Fields(engine::Archive& a) override;
  void OnValidate(engine::AssetContext& context) override;

  // IUpgradeConfig
  uint16_t Id() const override { return _id; }
  ::UpgradeType UpgradeType() const override { return ::UpgradeType::HeroAttribute; }
  int32_t UnlockLevel() const override { return _unlockLevel; }
  float WeightChance() const override { return _weightChance; }
  float Value() const override;         // raises NotImplementedError
  void SetValue(float value) override;  // raises NotImplementedError

  // IPerkSet
  const std::string& GetIcon(int32_t level) const override;
  const std::string& Name() const override { return _name; }
  const std::string& GetDescription(int32_t level) const override;
  int32_t MaxLevel() const override { return static_cast<int32_t>(_perksConfigs.size()); }

  std::span<const engine::AssetRef<PerkConfig>> PerksConfigs() const { return _perksConfigs; }

 private:
  const PerkConfig& Entry(int32_t level) const;

  uint16_t _id = 0;
  std::string _name;
  float _weightChance = 1;
  int32_t _unlockLevel = 1;
  std::vector<engine::AssetRef<PerkConfig>> _perksConfigs;
};
