#include "game/progress/PlayerData.h"

namespace {

// One map entry as it is saved.
struct Pair {
  int64_t Id = 0;
  int32_t Value = 0;
  void Fields(engine::Archive& a) {
    a.Field("Id", Id).Range(0, 65535);
    a.Field("Value", Value);
  }
};

// Saved maps are lists of pairs; a map missing from the record keeps what it
// holds. Records are only ever read and written (never copied as fields).
void MapField(engine::Archive& a, const char* name, std::map<uint16_t, int32_t>& map) {
  if (!a.IsLoading() && !a.IsSaving()) return;
  std::vector<Pair> pairs;
  for (const auto& [id, value] : map) pairs.push_back({id, value});
  a.Field(name, pairs);
  if (a.IsLoading()) {
    map.clear();
    for (const Pair& p : pairs) map[static_cast<uint16_t>(p.Id)] = p.Value;
  }
}

}  // namespace

int32_t PlayerData::GetGlobalPerkLevel(const PerkSetConfig& set) const {
  auto it = GlobalPerksLevels.find(set.Id());
  return it == GlobalPerksLevels.end() ? 0 : it->second;
}

int32_t PlayerData::GetArenaIndex(size_t arenaCount) const {
  if (arenaCount == 0) return 0;
  const int64_t n = static_cast<int64_t>(arenaCount);
  return static_cast<int32_t>(((LevelProgress % n) + n) % n);
}

int32_t PlayerData::GetArenaPlayingLoop(std::span<const engine::AssetRef<ArenaConfig>> arenas) const {
  if (arenas.empty()) return kFirstLoop;
  const auto& arena = arenas[GetArenaIndex(arenas.size())];
  if (!arena) return kFirstLoop;
  auto it = ArenasPlayingLoopCount.find(arena->Id());
  return it == ArenasPlayingLoopCount.end() ? kFirstLoop : it->second;
}

void PlayerData::RaiseArenaPlayingLoop(std::span<const engine::AssetRef<ArenaConfig>> arenas) {
  if (arenas.empty()) return;
  const auto& arena = arenas[GetArenaIndex(arenas.size())];
  if (!arena) return;
  ArenasPlayingLoopCount[arena->Id()] = engine::SaturatingAdd(GetArenaPlayingLoop(arenas), 1);
}

void PlayerData::RecordDefeat(int32_t runGold) { SoftCurrency = engine::SaturatingAdd(SoftCurrency, runGold); }

void PlayerData::RecordVictory(int32_t runGold) {
  SoftCurrency = engine::SaturatingAdd(SoftCurrency, runGold);
  LevelProgress = engine::SaturatingAdd(LevelProgress, 1);
}

void PlayerData::CountRunStart() { LevelCount = engine::SaturatingAdd(LevelCount, 1); }

void PlayerData::Fields(engine::Archive& a) {
  // A profile read from a record that lacks its gold (an older layout) gets
  // a new profile's gold, not the plain constructor's marker value.
  if (a.IsLoading() && SoftCurrency == kUnsetGold) SoftCurrency = kNewProfileGold;
  a.Field("Id", Id);
  a.Field("LevelProgress", LevelProgress);
  a.Field("LevelCount", LevelCount);
  a.Field("SoftCurrency", SoftCurrency);
  MapField(a, "GlobalPerksLevels", GlobalPerksLevels);
  a.Field("PerksUpgradesCount", PerksUpgradesCount);
  a.Field("SelectedHero", SelectedHero);
  a.Field("BoughtedHeroes", BoughtedHeroes);
  MapField(a, "ArenasPlayingLoopCount", ArenasPlayingLoopCount);
}
