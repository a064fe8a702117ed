/*
 * Holds the profiles and fits them to the configuration. Fields fills the list from a saved
 * record, then Init either updates the first profile or makes a new one. The arena getters combine
 * that profile with the kept configuration and fall back to defaults while either is absent.
 */
#include "game/progress/ProgressData.h"

#include <algorithm>

void ProgressData::Init(std::shared_ptr<GameConfig> gameConfig) {
  _gameConfig = std::move(gameConfig);
  // Without a configuration the loaded profiles stay untouched and no new one is made.
  if (!_gameConfig) return;
  const int32_t defaultHero = _gameConfig->DefaultHeroId();

  if (!Players.empty() && Players.front()) {
    // Further profiles stay in the list and are never used.
    CurrentPlayer = Players.front();
    std::map<uint16_t, int32_t>& levels = CurrentPlayer->GlobalPerksLevels;
    // Starts with every saved id; those the configuration still has are struck off and the rest
    // are dropped. With saved levels {3: 2, 5: 4} and configured sets 3 and 7, set 3 stays at 2,
    // set 7 starts at 1 and set 5 goes.
    std::vector<uint16_t> stale;
    for (const auto& [id, level] : levels) stale.push_back(id);
    for (const auto& set : _gameConfig->GlobalPerksSets()) {
      if (!set) continue;
      auto it = std::find(stale.begin(), stale.end(), set->Id());
      if (it != stale.end()) {
        stale.erase(it);
      } else {
        levels[set->Id()] = 1;
      }
    }
    // Erased from the collected ids, because erasing inside a loop over the map itself would
    // invalidate its iterator.
    for (uint16_t id : stale) levels.erase(id);
    std::vector<int32_t>& heroes = CurrentPlayer->BoughtedHeroes;
    if (std::find(heroes.begin(), heroes.end(), defaultHero) == heroes.end()) heroes.push_back(defaultHero);
    // Arenas added since stay without a loop entry and count as loop 1.
    return;
  }

  auto player = std::make_shared<PlayerData>();
  player->Id = 1;
  player->SoftCurrency = PlayerData::kNewProfileGold;
  player->SelectedHero = 1;
  for (const auto& set : _gameConfig->GlobalPerksSets()) {
    if (set) player->GlobalPerksLevels[set->Id()] = 0;
  }
  player->BoughtedHeroes = {defaultHero};
  for (const auto& arena : _gameConfig->Arenas()) {
    if (arena) player->ArenasPlayingLoopCount[arena->Id()] = PlayerData::kFirstLoop;
  }
  // List and current profile must share one object: reading a record goes by the list, so edits to
  // a separate object would be lost.
  Players = {player};
  CurrentPlayer = player;
}

int32_t ProgressData::GetArenaPlayingLoop() const {
  if (!CurrentPlayer || !_gameConfig) return PlayerData::kFirstLoop;
  return CurrentPlayer->GetArenaPlayingLoop(_gameConfig->Arenas());
}

int32_t ProgressData::GetCurrentArenaIndex() const {
  if (!CurrentPlayer || !_gameConfig) return 0;
  // The index wraps: with 3 arenas, a LevelProgress of 5 gives index 2.
  return CurrentPlayer->GetArenaIndex(_gameConfig->Arenas().size());
}

engine::AssetRef<ArenaConfig> ProgressData::GetCurrentArena() const {
  // The check for an empty list is needed here because the index is 0 for an empty list too.
  if (!_gameConfig || _gameConfig->Arenas().empty()) return {};
  return _gameConfig->Arenas()[GetCurrentArenaIndex()];
}

void ProgressData::Fields(engine::Archive& a) {
  if (a.IsSaving()) {
    std::vector<PlayerData> players;
    // A null entry is written as a default profile, so the others keep their positions.
    for (const auto& p : Players) players.push_back(p ? *p : PlayerData());
    a.Field("Players", players);
    if (CurrentPlayer) a.Field("CurrentPlayer", *CurrentPlayer);
  } else if (a.IsLoading()) {
    std::vector<PlayerData> players;
    PlayerData current;
    a.Field("Players", players);
    a.Field("CurrentPlayer", current);
    Players.clear();
    for (PlayerData& p : players) Players.push_back(std::make_shared<PlayerData>(std::move(p)));
    // Taken from the list rather than from the saved copy, so that later edits reach the list that
    // is saved.
    CurrentPlayer = Players.empty() ? nullptr : Players.front();
  }
}
