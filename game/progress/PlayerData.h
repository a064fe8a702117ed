#pragma once
// One saved profile: its number, the index (from 0) of the arena to play,
// runs started, gold, the bought level of each global perk set (0 = never),
// global levels bought in all (this sets the store price), the selected
// hero's id, the heroes owned and each arena's loop (1 until its final boss
// is first beaten). All fields are public and saved.
//
// The arena progress can reach or pass the number of arenas (after the last
// arena is won the list starts over), so arena lookups take it modulo the
// count, and an arena without a loop entry counts as loop 1.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Archive.h"
#include "engine/core/Saturating.h"
#include "game/config/ArenaConfig.h"
#include "game/config/PerkSetConfig.h"

class PlayerData {
 public:
  // The plain constructor's gold is a marker value; a new profile made by
  // ProgressData::Init holds kNewProfileGold instead.
  static constexpr int32_t kUnsetGold = 0x7F000000;
  static constexpr int32_t kNewProfileGold = 100;
  static constexpr int32_t kFirstLoop = 1;

  int32_t Id = 1;
  int32_t LevelProgress = 0;
  int32_t LevelCount = 0;
  int32_t SoftCurrency = kUnsetGold;
  std::map<uint16_t, int32_t> GlobalPerksLevels;
  int32_t PerksUpgradesCount = 0;
  int32_t SelectedHero = 1;
  std::vector<int32_t> BoughtedHeroes;
  std::map<uint16_t, int32_t> ArenasPlayingLoopCount;

  // The saved level of a global perk set; 0 when it has none.
  int32_t GetGlobalPerkLevel(const PerkSetConfig& set) const;
  // LevelProgress as an index into a list of arenaCount arenas (0 when empty).
  int32_t GetArenaIndex(size_t arenaCount) const;
  // The loop of the arena at LevelProgress; 1 without arenas or loop entry.
  int32_t GetArenaPlayingLoop(std::span<const engine::AssetRef<ArenaConfig>> arenas) const;
  // Raises the loop of the arena at LevelProgress by 1 (a missing entry
  // counts as loop 1 first).
  void RaiseArenaPlayingLoop(std::span<const engine::AssetRef<ArenaConfig>> arenas);

  // What the end of a run changes before it saves: a defeat adds the run's
  // gold; a victory adds it and moves on to the next arena. Counters stop at
  // their limit instead of wrapping (as does the run count of a start).
  void RecordDefeat(int32_t runGold);
  void RecordVictory(int32_t runGold);
  void CountRunStart();

  // The saved layout. A saved profile that lacks a field keeps what a new
  // profile holds there; maps are lists of {"Id", "Value"} pairs.
  void Fields(engine::Archive& a);
};
