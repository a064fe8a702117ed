#pragma once
// What a screen needs to show one owned perk or weapon: the owned set (none
// for a record that stands for a gold reward), the picture (a sprite name)
// and description of the owned level, the set's name and the owned level (0
// for a gold reward). A value record, set once by its constructor.

#include <cstdint>
#include <memory>
#include <string>

#include "game/config/IPerkUpgradeData.h"

class PerkCommonData {
 public:
  PerkCommonData(std::shared_ptr<IPerkUpgradeData> upgradeData, std::string icon, std::string name,
                 std::string description, int32_t level)
      : _upgradeData(std::move(upgradeData)),
        _icon(std::move(icon)),
        _name(std::move(name)),
        _description(std::move(description)),
        _level(level) {}

  const std::shared_ptr<IPerkUpgradeData>& UpgradeData() const { return _upgradeData; }
  const std::string& Icon() const { return _icon; }
  const std::string& Name() const { return _name; }
  const std::string& Description() const { return _description; }
  int32_t Level() const { return _level; }

 private:
  std::shared_ptr<IPerkUpgradeData> _upgradeData;
  std::string _icon;
  std::string _name;
  std::string _description;
  int32_t _level;
};
