/*
 * Pairs a weapon set with a level and picks the level's configuration from the set when asked,
 * keeping no copy of its own.
 */
#include "game/weapons/WeaponUpgradeData.h"

#include <algorithm>

// The id is read before the pointer is moved away, because _id is declared ahead of _weaponSet; a
// null set gives id 0.
WeaponUpgradeData::WeaponUpgradeData(std::shared_ptr<WeaponSetConfig> weaponSet)
    : _id(weaponSet ? weaponSet->Id() : 0), _weaponSet(std::move(weaponSet)) {}

BaseWeaponConfig* WeaponUpgradeData::CurrentPerk() const {
  if (!_weaponSet || _weaponSet->WeaponsUpgrades().empty()) return nullptr;
  const auto& levels = _weaponSet->WeaponsUpgrades();
  // With five levels, level 7 gives index 4 and level 0 gives index 0.
  const int32_t index = std::clamp(_level - 1, 0, static_cast<int32_t>(levels.size()) - 1);
  return levels[index].Get();
}
