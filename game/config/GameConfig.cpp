/*
 * Ties together the game's top-level configuration and answers questions about heroes, perks and
 * upgrades from it. Validation checks the lists that the queries later search by id or by place.
 * For a level-up, GetPossibleUpgradeInfos gathers weapon and perk candidates and draws up to three
 * of them, using WeaponShare to choose the group and the weighted choice methods to choose within
 * it. Those methods remove what they pick, so the caller keeps the group's total weight in step.
 */
#include "game/config/GameConfig.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/Random.h"
#include "game/config/HeroConfig.h"
#include "game/config/IHeroConfigSource.h"

void GameConfig::Fields(engine::Archive& a) {
  a.Field("_sceneLoader", _sceneLoader);
  a.Field("_audioManager", _audioManager);
  a.Field("_vibrationManager", _vibrationManager);
  a.Field("_perkStorePriceConfig", _perkStorePriceConfig);
  a.Field("_basicGameRules", _basicGameRules);
  a.Field("_prefabsConfig", _prefabsConfig);
  a.Field("_globalPerksSet", _globalPerksSet);
  a.Field("_inGamePerks", _inGamePerks);
  a.Field("_weapons", _weapons);
  a.Field("_arenas", _arenas);
  a.Field("_enemyPrefab", _enemyPrefab);
  a.Field("_heroes", _heroes);
}

namespace {

// Every entry set, and no id twice: ids key the saved progress and the sets a
// hero owns, so two sets of one id would share (and corrupt) their levels.
template <class T>
void CheckList(engine::AssetContext& context, const char* field, const std::vector<engine::AssetRef<T>>& list) {
  // The set is new for each call, so ids must be unique within one list only; a weapon and a perk
  // may share a number, as they are looked up in separate lists.
  std::set<uint16_t> seen;
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string where = std::string(field) + "[" + std::to_string(i) + "]";
    if (!list[i]) {
      context.Error(where, "an entry is needed here");
    } else if (!seen.insert(list[i]->Id()).second) {
      context.Error(where, "id " + std::to_string(list[i]->Id()) + " is used twice in this list");
    }
  }
}

}  // namespace

void GameConfig::OnValidate(engine::AssetContext& context) {
  // Each reference is reduced to a flag, which lets one loop report everything that is missing
  // instead of stopping at the first.
  const std::pair<const char*, bool> needed[] = {
      {"_sceneLoader", static_cast<bool>(_sceneLoader)},
      {"_audioManager", static_cast<bool>(_audioManager)},
      {"_vibrationManager", static_cast<bool>(_vibrationManager)},
      {"_perkStorePriceConfig", static_cast<bool>(_perkStorePriceConfig)},
      {"_basicGameRules", static_cast<bool>(_basicGameRules)},
      {"_prefabsConfig", static_cast<bool>(_prefabsConfig)}};
  for (auto& [field, set] : needed) {
    if (!set) context.Error(field, "the game cannot start without it");
  }
  CheckList(context, "_globalPerksSet", _globalPerksSet);
  CheckList(context, "_inGamePerks", _inGamePerks);
  CheckList(context, "_weapons", _weapons);
  CheckList(context, "_arenas", _arenas);
  if (_arenas.empty()) context.Error("_arenas", "the game needs at least one arena");
  if (_heroes.empty()) context.Error("_heroes", "the game needs at least one hero: the first is every profile's");
  for (size_t i = 0; i < _heroes.size(); ++i) {
    const std::string where = "_heroes[" + std::to_string(i) + "]";
    if (!_heroes[i]) {
      context.Error(where, "a hero template is needed here");
      continue;
    }
    // The saved selected hero is used as a place in this list.
    const HeroConfig* hero = HeroConfigOf(_heroes[i].Get());
    // Ids count from 1 while places count from 0, so the first hero must have id 1. A template
    // that yields no hero configuration is not compared.
    if (hero && hero->Id() != i + 1) {
      context.Error(where, "hero id " + std::to_string(hero->Id()) + " must be its place in the list, " +
                               std::to_string(i + 1));
    }
  }
}

// The static empty reference gives the method something lasting to return by reference when the
// list is empty.
const GameConfig::TemplateRef& GameConfig::DefaultHero() const {
  static const TemplateRef none;
  return _heroes.empty() ? none : _heroes.front();
}

// Returns null when the template, its root, or a component that supplies the configuration is
// absent, so callers must test the result.
const HeroConfig* GameConfig::HeroConfigOf(const engine::Template* hero) {
  if (!hero || !hero->Root()) return nullptr;
  const IHeroConfigSource* source = hero->Root()->GetComponent<IHeroConfigSource>();
  return source ? source->GetHeroConfig() : nullptr;
}

// Without a readable configuration, or past the end of the list, it falls back on the rule that
// validation enforces: place 2 gives id 3.
uint16_t GameConfig::HeroIdAt(size_t index) const {
  if (index < _heroes.size()) {
    if (const HeroConfig* hero = HeroConfigOf(_heroes[index].Get())) return hero->Id();
  }
  return static_cast<uint16_t>(index + 1);
}

// The further weapon levels run ahead of perk levels, the smaller the share: 3 against 1 gives 1 /
// 3, and equal levels give 1. The lower bound of 1 keeps the divisor from reaching zero or below
// when perks are ahead, so the share stays at 1 there.
float GameConfig::WeaponShare(int32_t weaponLevels, int32_t perkLevels) {
  return 1.0f / static_cast<float>(std::max(weaponLevels - perkLevels + 1, 1));
}

// Works in three steps: total the levels to get the weapon share, collect the candidates of both
// groups with their summed weights, then draw without putting back. The result holds fewer than
// three entries when the candidates run out, and none when there were none.
GameConfig::UpgradeInfoList GameConfig::GetPossibleUpgradeInfos(
    const std::vector<const IPerkUpgradeData*>& currentWeapons, const PerkList& currentHeroPerks,
    int32_t currentLevel) const {
  // Stands in when no rules are set, so the limits are then the defaults of the class, 4 weapons
  // and 4 perks.
  static const BasicGameRulesConfig kDefaultRules;
  const BasicGameRulesConfig& rules = _basicGameRules ? *_basicGameRules : kDefaultRules;

  int32_t weaponLevels = 0;
  // A null entry adds no level here, yet it still takes up a place in the size compared with the
  // carrying limit below.
  for (const IPerkUpgradeData* w : currentWeapons) weaponLevels += w ? w->Level() : 0;
  int32_t perkLevels = 0;
  for (const auto& p : currentHeroPerks) perkLevels += p ? p->Level() : 0;
  const float c = WeaponShare(weaponLevels, perkLevels);

  // Candidates: sets not at their last level; a set not yet owned only while
  // the hero has room for another and the arena progress has reached it.
  UpgradeInfoList weapons;
  float weaponTotal = 0;
  for (const auto& ref : _weapons) {
    const std::shared_ptr<WeaponSetConfig>& set = ref.Shared();
    if (!set) continue;
    auto owned = std::find_if(currentWeapons.begin(), currentWeapons.end(),
                              [&](const IPerkUpgradeData* w) { return w && w->Id() == set->Id(); });
    const IPerkUpgradeData* ownedWeapon = owned == currentWeapons.end() ? nullptr : *owned;
    // An owned set is held back only by its last level; the carrying limit and the unlock level
    // apply to new sets alone. An UnlockLevel of 3 opens the set from a currentLevel of 2.
    if (ownedWeapon) {
      if (ownedWeapon->Level() >= set->MaxLevel()) continue;
    } else if (static_cast<int>(currentWeapons.size()) >= rules.MaxWeaponPerks() ||
               currentLevel < set->UnlockLevel() - 1) {
      continue;
    }
    // A null second argument marks a set the hero does not own yet.
    weapons.push_back(std::make_shared<UpgradeInfo>(set, ownedWeapon));
    // Must cover exactly the sets put in the list, because the draw takes its random number from 0
    // up to this total.
    weaponTotal += set->WeightChance();
  }
  UpgradeInfoList perks;
  float perkTotal = 0;
  for (const auto& ref : _inGamePerks) {
    const std::shared_ptr<PerkSetConfig>& set = ref.Shared();
    if (!set) continue;
    auto owned = std::find_if(currentHeroPerks.begin(), currentHeroPerks.end(),
                              [&](const std::shared_ptr<PerkUpgradeData>& p) { return p && p->Id() == set->Id(); });
    const PerkUpgradeData* ownedPerk = owned == currentHeroPerks.end() ? nullptr : owned->get();
    if (ownedPerk) {
      if (ownedPerk->Level() >= set->MaxLevel()) continue;
    } else if (static_cast<int>(currentHeroPerks.size()) >= rules.MaxPassivePerks() ||
               currentLevel < set->UnlockLevel() - 1) {
      continue;
    }
    perks.push_back(std::make_shared<UpgradeInfo>(set, ownedPerk));
    perkTotal += set->WeightChance();
  }

  UpgradeInfoList result;
  for (int n = 0; n < 3; ++n) {
    const float r = engine::Random::Value();
    // Decides only which group is tried first. With a share of 1, any value up to 1 puts weapons
    // first.
    const bool weaponFirst = r <= c;
    UpgradeInfoList* first = weaponFirst ? &weapons : &perks;
    UpgradeInfoList* second = weaponFirst ? &perks : &weapons;
    // An empty group passes its turn to the other one, so a hero with every weapon at its last
    // level still gets perks offered.
    UpgradeInfoList* from = !first->empty() ? first : (!second->empty() ? second : nullptr);
    if (!from) break;
    // A reference, so that the subtraction below lowers the total of the group actually drawn
    // from.
    float& total = from == &weapons ? weaponTotal : perkTotal;
    std::shared_ptr<UpgradeInfo> pick = ChooseRandomUpgradeWithWeight(from, total, true);
    // The pick has left the list, so its weight must leave the total. Otherwise later draws could
    // land beyond the remaining weights and favour the last entry.
    total -= pick->Upgrade()->WeightChance();
    result.push_back(std::move(pick));
  }
  return result;
}

std::shared_ptr<UpgradeInfo> GameConfig::ChooseRandomUpgradeWithWeight(UpgradeInfoList* upgrades, float summaryWeight,
                                                                       bool modifyList) {
  if (!upgrades || upgrades->empty()) return nullptr;
  return ChooseUpgradeAt(upgrades, engine::Random::Range(0.0f, summaryWeight), modifyList);
}

// Walks the running sum of weights until it exceeds r. With weights 1, 2, 3 and r = 1, the sum
// goes from 1 to 3 and the second entry is picked. Taking r as an argument keeps this step free of
// randomness. With modifyList the pick is also removed from the caller's list.
std::shared_ptr<UpgradeInfo> GameConfig::ChooseUpgradeAt(UpgradeInfoList* upgrades, float r, bool modifyList) {
  if (!upgrades || upgrades->empty()) return nullptr;
  auto weight = [&](size_t i) {
    const auto& info = (*upgrades)[i];
    return info && info->Upgrade() ? info->Upgrade()->WeightChance() : 0.0f;
  };
  const size_t count = upgrades->size();
  size_t i = 0;
  float s = weight(0);
  // The comparison includes equality so that an entry without weight is passed over: weights 0 and
  // 2 with r = 0 pick the second.
  while (s <= r) {
    // Reached when r is not below the full sum, as with weights 1, 2, 3 and r = 6, or when
    // rounding leaves the running total slightly too high.
    if (i + 1 == count) {
      // Past the end: the last entry that has any weight.
      i = count - 1;
      while (i > 0 && !(weight(i) > 0)) --i;
      // No entry has any weight, so the backward search stopped at index 0 without a match; the
      // last entry is taken instead.
      if (!(weight(i) > 0)) i = count - 1;
      break;
    }
    ++i;
    s += weight(i);
  }
  // The shared pointer is copied out first, because erasing destroys or overwrites that slot in
  // the list.
  std::shared_ptr<UpgradeInfo> pick = (*upgrades)[i];
  if (modifyList) upgrades->erase(upgrades->begin() + static_cast<std::ptrdiff_t>(i));
  return pick;
}

// Turns saved perk levels into upgrade data, in ascending id order because the map is sorted by
// key.
GameConfig::PerkList GameConfig::GetCurrentPassivePerkConfigs(const std::map<uint16_t, int32_t>& globalPerksLevels) const {
  PerkList perks;
  for (const auto& entry : globalPerksLevels) {
    const uint16_t id = entry.first;
    const int32_t level = entry.second;
    if (level <= 0) continue;  // never bought
    auto set = std::find_if(_globalPerksSet.begin(), _globalPerksSet.end(),
                            [&](const engine::AssetRef<PerkSetConfig>& s) { return s && s->Id() == id; });
    // A saved id that matches no set in the configuration is skipped without a report.
    if (set == _globalPerksSet.end()) continue;
    auto perk = std::make_shared<PerkUpgradeData>(set->Shared());
    perk->SetLevel(level);
    perks.push_back(std::move(perk));
  }
  return perks;
}

// Lists weapons first, then in-run perks, each in configured order and without unset entries. The
// sets of _globalPerksSet are not included.
std::vector<std::shared_ptr<IUpgradeConfig>> GameConfig::GetAllUpgrades() const {
  std::vector<std::shared_ptr<IUpgradeConfig>> all;
  for (const auto& w : _weapons) {
    if (w) all.push_back(w.Shared());
  }
  for (const auto& p : _inGamePerks) {
    if (p) all.push_back(p.Shared());
  }
  return all;
}
