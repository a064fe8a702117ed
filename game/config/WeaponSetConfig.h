#pragma once
// One weapon of the game: one level configuration per level (level 1
// first), its id, name, weight in the upgrade draw and the first arena,
// counted from 1, in which it can be offered as a new weapon, and three lists
// of special rules. Loading copies the set's id into every level.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/config/BaseWeaponConfig.h"
#include "game/config/LevelledSetConfig.h"
#include "game/config/WeaponRule.h"

class WeaponSetConfig : public LevelledSetConfig<BaseWeaponConfig> {
 public:
  using LevelRef = engine::AssetRef<BaseWeaponConfig>;
  using RuleRef = engine::AssetRef<WeaponRule>;

  WeaponSetConfig();

  void Fields(engine::Archive& a) override;
  void OnValidate(engine::AssetContext& context) override;

  ::UpgradeType UpgradeType() const override { return ::UpgradeType::Weapon; }
  // Level is an index into the levels from 0, not clamped.
  const std::string& GetIcon(int32_t level) const override;
  const std::string& GetDescription(int32_t level) const override;

  const std::vector<LevelRef>& WeaponsUpgrades() const { return Levels(); }
  std::span<const RuleRef> OnAddWeaponSpecialRule() const { return _onAddWeaponSpecialRules; }
  std::span<const RuleRef> OnLevelUpSpecialRules() const { return _levelUpSpecialRules; }
  std::span<const RuleRef> OnPreFireSpecialRules() const { return _preFireSpecialRules; }

 private:
  std::vector<RuleRef> _onAddWeaponSpecialRules;
  std::vector<RuleRef> _levelUpSpecialRules;
  std::vector<RuleRef> _preFireSpecialRules;
};
