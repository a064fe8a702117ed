#pragma once
// The level record of one weapon the hero holds: the set's id, the level
// (from 1; it may pass the set's last level, which then stays in force) and
// the set itself. CurrentPerk is the set's level configuration at Level - 1
// clamped into the list (null only for a set without levels).

#include <cstdint>
#include <memory>

#include "engine/core/GameObject.h"  // complete before Archive.h reads object references
#include "game/config/IPerkUpgradeData.h"
#include "game/config/WeaponSetConfig.h"

class WeaponUpgradeData : public IPerkUpgradeData {
 public:
  explicit WeaponUpgradeData(std::shared_ptr<WeaponSetConfig> weaponSet);

  uint16_t Id() const override { return _id; }
  int32_t Level() const override { return _level; }
  void SetLevel(int32_t level) { _level = level; }
  const IPerkSet* Set() const override { return _weaponSet.get(); }
  const std::shared_ptr<WeaponSetConfig>& WeaponSet() const { return _weaponSet; }
  BaseWeaponConfig* CurrentPerk() const;

 private:
  uint16_t _id = 0;
  int32_t _level = 1;
  std::shared_ptr<WeaponSetConfig> _weaponSet;
};
