/*
 * Takes id and name from the configuration and starts the attributes from a copy of its block,
 * onto which perks are then added one at a time.
 */
#include "game/progress/HeroData.h"

HeroData::HeroData(std::shared_ptr<HeroConfig> config, std::shared_ptr<PlayerEntityData> state)
    : _config(std::move(config)), _currentState(std::move(state)) {
  if (_config) {
    _id = _config->Id();
    _name = _config->Name();
  }
  ResetToDefaultAttributes();
}

void HeroData::ApplyPerk(const PerkUpgradeData& perk) {
  // A perk set without a current entry changes nothing.
  if (const PerkConfig* entry = perk.CurrentPerk()) _attributes->ApplyPerk(entry->UpgradeData());
}

// Runs before perks are applied anew: ApplyPerk accumulates, so a second pass without this would
// count bonuses twice.
void HeroData::ResetToDefaultAttributes() {
  _attributes = _config ? _config->AttributesCopy() : std::make_shared<AttributesData>();
}
