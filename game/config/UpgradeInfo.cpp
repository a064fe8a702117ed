/*
 * Builds an offer from a perk set, a weapon set or a ready-made reward. Both set constructors
 * reduce the owned entry to a level, 0 when there is none, and share FromSet; a null set leaves
 * the defaults.
 */
#include "game/config/UpgradeInfo.h"

#include <algorithm>

#include "game/config/PerkSetConfig.h"
#include "game/config/PerkUpgradeData.h"
#include "game/config/WeaponSetConfig.h"

UpgradeInfo::UpgradeInfo(std::shared_ptr<PerkSetConfig> upgrade, const PerkUpgradeData* perk) {
  if (upgrade) {
    _id = upgrade->Id();
    FromSet(*upgrade, perk ? perk->Level() : 0);
  }
  // Moved last, since the lines above still read the set through this pointer.
  _upgrade = std::move(upgrade);
}

UpgradeInfo::UpgradeInfo(std::shared_ptr<WeaponSetConfig> upgrade, const IPerkUpgradeData* weapon) {
  if (upgrade) {
    _id = upgrade->Id();
    FromSet(*upgrade, weapon ? weapon->Level() : 0);
  }
  _upgrade = std::move(upgrade);
}

UpgradeInfo::UpgradeInfo(std::shared_ptr<IUpgradeConfig> upgrade, std::string icon, std::string name)
    : _title(std::move(name)), _icon(std::move(icon)), _upgrade(std::move(upgrade)) {}

void UpgradeInfo::FromSet(const IPerkSet& set, int32_t current) {
  _title = set.Name();
  _level = current + 1;
  _maxLevel = set.MaxLevel();
  // Must come before the clamp, whose upper bound would otherwise be -1, below its lower one.
  if (_maxLevel == 0) return;  // nothing to describe; such sets fail validation
  // Entries count from 0, so the owned level is the next one's index: owned 2 of 5 reads index 2,
  // the third level.
  const int32_t index = std::clamp(current, 0, _maxLevel - 1);
  _description = set.GetDescription(index);
  _icon = set.GetIcon(index);
}
