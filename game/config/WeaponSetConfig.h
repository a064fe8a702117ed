#pragma once
// One weapon of the game: one level configuration per level (level 1
// first), its id, name, weight in the upgrade draw and the first arena,
// counted from 1, in which it can be offered as a new weapon, and three lists
// of special rules. Loading copies the set's id into every level.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "game/config/BaseWeaponConfig.h"
#include "game/config/IPerkSet.h"
#include "game/config/IUpgradeConfig.h"
#include "game/config/WeaponRule.h"

class WeaponSetConfig : public engine::Asset, public IUpgradeConfig, public IPerkSet {
 public:
  using LevelRef = engine::AssetRef<BaseWeaponConfig>;
  using RuleRef = engine::AssetRef<WeaponRule>;

  void Fields(engine::Archive& a) override;
  void OnValidate(engine::AssetContext& context) override;

  // IUpgradeConfig
  uint16_t Id() const override { return _id; }
  ::UpgradeType UpgradeType() const override { return ::UpgradeType::Weapon; }
  int32_t UnlockLevel() const override { return _unlockLevel; }
  float WeightChance() const override { return _weigthChance; }
  float Value() const override;         // raises NotImplementedError
  void SetValue(float value) override;  // raises NotImplementedError

  // IPerkSet; level is an index into the levels from 0, not clamped.
  const std::string& GetIcon(int32_t level) const override;
  const std::string& Name() const override { return _name; }
  const std::string& GetDescription(int32_t level) const override;
  int32_t MaxLevel() const override { return static_cast<int32_t>(_weapons.size()); }

  const std::vector<LevelRef>& WeaponsUpgrades() const { return _weapons; }
  std::span<const RuleRef> OnAddWeaponSpecialRule() const { return _onAddWeaponSpecialRules; }
  std::span<const RuleRef> OnLevelUpSpecialRules() const { return _levelUpSpecialRules; }
  std::span<const RuleRef> OnPreFireSpecialRules() const { return _preFireSpecialRules; }

 private:
  const BaseWeaponConfig& Level(int32_t level) const;

  uint16_t _id = 0;
  std::string _name;
  float _weigthChance = 1;
  int32_t _unlockLevel = 1;
  std::vector<LevelRef> _weapons;
  std::vector<RuleRef> _onAddWeaponSpecialRules;
  std::vector<RuleRef> _levelUpSpecialRules;
  std::vector<RuleRef> _preFireSpecialRules;
};
