/*
 * Ties a perk set to its owned level and looks up that level's entry.
 */
#include "game/config/PerkUpgradeData.h"

#include <algorithm>

// _id is declared before _perkSet, so the id is read before config is moved away.
PerkUpgradeData::PerkUpgradeData(std::shared_ptr<PerkSetConfig> config)
    : _id(config ? config->Id() : 0), _perkSet(std::move(config)) {}

const PerkConfig* PerkUpgradeData::CurrentPerk() const {
  if (!_perkSet || _perkSet->MaxLevel() == 0) return nullptr;
  // With three entries, level 0 gives index 0 and level 5 gives index 2.
  const int32_t index = std::clamp(_level - 1, 0, _perkSet->MaxLevel() - 1);
  return _perkSet->PerksConfigs()[index].Get();
}
