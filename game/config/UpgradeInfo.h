#pragma once
// One level-up offer as the player sees it: the offered set (or reward), its
// title, the description and icon of the level the upgrade would give, that
// level (1 for something not yet owned, owned level + 1 otherwise) and the
// set's number of levels. A reward offer has id, level and max level 0.

#include <cstdint>
#include <memory>
#include <string>

#include "game/config/IPerkUpgradeData.h"
#include "game/config/IUpgradeConfig.h"

class PerkSetConfig;
class PerkUpgradeData;
class WeaponSetConfig;

class UpgradeInfo {
 public:
  // A perk set and the hero's owned entry of it, or null.
  UpgradeInfo(std::shared_ptr<PerkSetConfig> upgrade, const PerkUpgradeData* perk);
  // A weapon set and the hero's owned weapon of it, or null.
  UpgradeInfo(std::shared_ptr<WeaponSetConfig> upgrade, const IPerkUpgradeData* weapon);
  // A reward (gold or health) with its picture and label.
  UpgradeInfo(std::shared_ptr<IUpgradeConfig> upgrade, std::string icon, std::string name);

  int32_t Id() const { return _id; }
  const std::string& Title() const { return _title; }
  void SetTitle(std::string title) { _title = std::move(title); }
  const std::string& Description() const { return _description; }
  void SetDescription(std::string description) { _description = std::move(description); }
  int32_t Level() const { return _level; }
  void SetLevel(int32_t level) { _level = level; }
  int32_t MaxLevel() const { return _maxLevel; }
  const std::string& Icon() const { return _icon; }
  void SetIcon(std::string icon) { _icon = std::move(icon); }
  const std::shared_ptr<IUpgradeConfig>& Upgrade() const { return _upgrade; }
  void SetUpgrade(std::shared_ptr<IUpgradeConfig> upgrade) { _upgrade = std::move(upgrade); }
  bool IsMaxLevel() const { return _level == _maxLevel; }

 private:
  // Fills the offer of the level after `current` from the set's entries.
  void FromSet(const IPerkSet& set, int32_t current);

  int32_t _id = 0;
  std::string _title;
  std::string _description;
  int32_t _level = 0;
  int32_t _maxLevel = 0;
  std::string _icon;  // sprite name
  std::shared_ptr<IUpgradeConfig> _upgrade;
};
