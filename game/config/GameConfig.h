#pragma once
// The root of the game's configuration: the service templates made once at
// start-up, the rule values, the pick-up templates, the perk, weapon and
// arena lists and the hero templates. Lists keep their authored order, which
// is the game's order: the index in the arena list is the saved arena
// progress, and the first hero is the default hero that every profile owns.
//
// It also draws the level-up offers (up to three, never one set twice,
// weapons against perks by the share c below) and turns the saved global
// perk levels into the perks a run starts with.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Template.h"
#include "game/config/ArenaConfig.h"
#include "game/config/BasicGameRulesConfig.h"
#include "game/config/PerkSetConfig.h"
#include "game/config/PerkStorePriceConfig.h"
#include "game/config/PerkUpgradeData.h"
#include "game/config/PrefabsConfig.h"
#include "game/config/UpgradeInfo.h"
#include "game/config/WeaponSetConfig.h"

class HeroConfig;

class GameConfig : public engine::Asset {
 public:
  using TemplateRef = engine::AssetRef<engine::Template>;
  using UpgradeInfoList = std::vector<std::shared_ptr<UpgradeInfo>>;
  using PerkList = std::vector<std::shared_ptr<PerkUpgradeData>>;

  void Fields(engine::Archive& a) override;
  void OnValidate(engine::AssetContext& context) override;

  const TemplateRef& SceneLoader() const { return _sceneLoader; }
  const TemplateRef& AudioManager() const { return _audioManager; }
  const TemplateRef& VibrationManager() const { return _vibrationManager; }
  const engine::AssetRef<::PerkStorePriceConfig>& PerkStorePriceConfig() const { return _perkStorePriceConfig; }
  const engine::AssetRef<BasicGameRulesConfig>& BasicGameRules() const { return _basicGameRules; }
  const engine::AssetRef<::PrefabsConfig>& PrefabsConfig() const { return _prefabsConfig; }
  std::span<const engine::AssetRef<PerkSetConfig>> GlobalPerksSets() const { return _globalPerksSet; }
  std::span<const engine::AssetRef<PerkSetConfig>> InGamePerks() const { return _inGamePerks; }
  std::span<const engine::AssetRef<WeaponSetConfig>> Weapons() const { return _weapons; }
  std::span<const engine::AssetRef<ArenaConfig>> Arenas() const { return _arenas; }
  const TemplateRef& EnemyPrefab() const { return _enemyPrefab; }
  const std::vector<TemplateRef>& Heroes() const { return _heroes; }
  // The first hero; an empty reference when the list is empty (refused at load).
  const TemplateRef& DefaultHero() const;

  // The id of the hero at index in the hero list: its configuration's id when
  // the template carries the hero, else its place in the list from 1.
  uint16_t HeroIdAt(size_t index) const;
  uint16_t DefaultHeroId() const { return HeroIdAt(0); }
  // The configuration that a hero template carries, or null.
  static const HeroConfig* HeroConfigOf(const engine::Template* hero);

  // The offers for one level-up. currentWeapons: the hero's weapons (the
  // upgrade data of its weapon controllers), currentHeroPerks: the perks
  // taken in this run, currentLevel: the arena progress (from 0). Returns 0
  // to 3 offers in the order drawn.
  UpgradeInfoList GetPossibleUpgradeInfos(const std::vector<const IPerkUpgradeData*>& currentWeapons,
                                          const PerkList& currentHeroPerks, int32_t currentLevel) const;
  // One weighted pick over a draw in [0, summaryWeight]; null for a missing
  // or empty list. With modifyList the pick leaves the list.
  static std::shared_ptr<UpgradeInfo> ChooseRandomUpgradeWithWeight(UpgradeInfoList* upgrades,
                                                                    float summaryWeight, bool modifyList);
  // The same pick for a given draw r. A draw on the boundary of two entries
  // takes the later one. A draw at or past the sum of the weights (the total
  // is kept by subtraction, so it can drift, and all weights may be 0) takes
  // the last entry of positive weight, or the last entry when none has any.
  static std::shared_ptr<UpgradeInfo> ChooseUpgradeAt(UpgradeInfoList* upgrades, float r, bool modifyList);
  // The global perks of a run: one per set bought at least once, in the
  // map's order; ids of sets no longer configured are skipped.
  PerkList GetCurrentPassivePerkConfigs(const std::map<uint16_t, int32_t>& globalPerksLevels) const;
  // Every weapon set, then every in-game perk set.
  std::vector<std::shared_ptr<IUpgradeConfig>> GetAllUpgrades() const;

  // The weapon share of the draw: 1 / max(W - P + 1, 1) for W weapon levels
  // and P perk levels carried.
  static float WeaponShare(int32_t weaponLevels, int32_t perkLevels);

 private:
  TemplateRef _sceneLoader;
  TemplateRef _audioManager;
  TemplateRef _vibrationManager;
  engine::AssetRef<::PerkStorePriceConfig> _perkStorePriceConfig;
  engine::AssetRef<BasicGameRulesConfig> _basicGameRules;
  engine::AssetRef<::PrefabsConfig> _prefabsConfig;
  std::vector<engine::AssetRef<PerkSetConfig>> _globalPerksSet;
  std::vector<engine::AssetRef<PerkSetConfig>> _inGamePerks;
  std::vector<engine::AssetRef<WeaponSetConfig>> _weapons;
  std::vector<engine::AssetRef<ArenaConfig>> _arenas;
  TemplateRef _enemyPrefab;  // a generic enemy for the debug spawners
  std::vector<TemplateRef> _heroes;
};
