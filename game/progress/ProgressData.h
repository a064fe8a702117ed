#pragma once
// The player's saved progress: a list of profiles of which the first is the
// one in use. Loaded once at start-up, brought in line with the game
// configuration by Init, shared by everything that needs it and written
// back whole by the save manager at fixed moments (a hero bought or
// selected, a global perk level bought, the end of a run).
//
// CurrentPlayer is always the same object as Players[0] once Init has run;
// Init must run before anything else reads the record.

#include <memory>
#include <vector>

#include "engine/core/Archive.h"
#include "game/config/GameConfig.h"
#include "game/progress/PlayerData.h"

class ProgressData {
 public:
  // Layout of the saved record; a record of a higher format is not read.
  static constexpr int kSaveFormat = 1;

  std::vector<std::shared_ptr<PlayerData>> Players;
  std::shared_ptr<PlayerData> CurrentPlayer;

  // Keeps the configuration and repairs or creates the current profile:
  // global perk sets added since the profile was saved start at level 1 (one
  // free level; a new profile starts every set at 0), sets no longer
  // configured are dropped, and the default hero is always owned.
  void Init(std::shared_ptr<GameConfig> gameConfig);

  // The loop of the arena to play (1 when unknown).
  int32_t GetArenaPlayingLoop() const;
  // The index of the arena to play in the configuration's list, and that arena.
  int32_t GetCurrentArenaIndex() const;
  engine::AssetRef<ArenaConfig> GetCurrentArena() const;
  const std::shared_ptr<GameConfig>& GetGameConfig() const { return _gameConfig; }

  // The saved layout: "Players", and "CurrentPlayer" as a copy for readers
  // of the record; reading takes Players[0] as the current profile.
  void Fields(engine::Archive& a);

 private:
  std::shared_ptr<GameConfig> _gameConfig;  // not saved
};
