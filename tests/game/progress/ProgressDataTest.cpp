// Bringing a profile in line with the configuration (first start, stale and
// new global perk sets, the default hero), and arena lookups that never fail.

#include <gtest/gtest.h>

#include "../config/ContentFolder.h"
#include "game/progress/ProgressData.h"

namespace {

using Levels = std::map<uint16_t, int32_t>;

// Runs ProgressData::Init over new and saved profiles, then reads the arena that LevelProgress
// leads to. Init has to come first in the tests that use a profile, as it picks the current player
// and ties the record to the configuration.
class ProgressDataTest : public test::ContentFolder {
 protected:
  // Perk sets carry the ids 1 to 3 and arenas 1 and 2, the keys of the level and loop maps below.
  // A constructor cannot use ASSERT, so each test checks the game itself before using it.
  ProgressDataTest() {
    game = Game({}, {}, {PerkSet("G1", 1, 3), PerkSet("G2", 2, 3), PerkSet("G3", 3, 3)},
                {Arena("Meadow", 1), Arena("Tundra", 2)});
  }
  ProgressData Saved(const PlayerData& player) {
    ProgressData progress;
    progress.Players.push_back(std::make_shared<PlayerData>(player));
    return progress;
  }
  std::shared_ptr<GameConfig> game;
};

TEST_F(ProgressDataTest, AFirstStartMakesANewProfile) {
  ASSERT_TRUE(game) << Errors();
  ProgressData progress;
  progress.Init(game);
  ASSERT_EQ(progress.Players.size(), 1u);
  // Both must be the same object, not equal copies, or changes to the current player would miss
  // the stored list.
  ASSERT_EQ(progress.CurrentPlayer, progress.Players[0]);
  const PlayerData& p = *progress.CurrentPlayer;
  EXPECT_EQ(p.Id, 1);
  EXPECT_EQ(p.SoftCurrency, 100);
  EXPECT_EQ(p.SelectedHero, 1);
  EXPECT_EQ(p.LevelProgress, 0);
  EXPECT_EQ(p.LevelCount, 0);
  EXPECT_EQ(p.PerksUpgradesCount, 0);
  EXPECT_EQ(p.BoughtedHeroes, std::vector<int32_t>{1});
  // A new profile begins at level 0 in every set, which yields no passive perk, as the empty list
  // below shows. A saved profile gains missing sets at 1 instead.
  EXPECT_EQ(p.GlobalPerksLevels, (Levels{{1, 0}, {2, 0}, {3, 0}}));
  EXPECT_EQ(p.ArenasPlayingLoopCount, (Levels{{1, 1}, {2, 1}}));
  EXPECT_EQ(progress.GetArenaPlayingLoop(), 1);
  EXPECT_TRUE(game->GetCurrentPassivePerkConfigs(p.GlobalPerksLevels).empty());

  // The plain constructor's values, before Init fills a profile.
  PlayerData plain;
  // This is what a bare PlayerData holds; the profile made by Init above has 100.
  EXPECT_EQ(plain.SoftCurrency, 0x7F000000);
  EXPECT_EQ(plain.Id, 1);
  EXPECT_EQ(plain.SelectedHero, 1);
}

TEST_F(ProgressDataTest, ASavedProfileGainsNewSetsAtOneAndDropsStaleOnes) {
  ASSERT_TRUE(game) << Errors();
  PlayerData saved;
  saved.SoftCurrency = 340;
  // Set 1 is configured and keeps its level 2, set 5 is not and is dropped, and sets 2 and 3 are
  // missing here and come in at 1.
  saved.GlobalPerksLevels = {{1, 2}, {5, 1}};
  saved.BoughtedHeroes = {1};
  ProgressData progress = Saved(saved);
  PlayerData second;
  second.Id = 2;
  progress.Players.push_back(std::make_shared<PlayerData>(second));
  progress.Init(game);
  ASSERT_EQ(progress.Players.size(), 2u) << "further profiles stay, unused";
  EXPECT_EQ(progress.CurrentPlayer, progress.Players[0]);
  EXPECT_EQ(progress.CurrentPlayer->GlobalPerksLevels, (Levels{{1, 2}, {2, 1}, {3, 1}}));
  EXPECT_EQ(progress.CurrentPlayer->SoftCurrency, 340);
  EXPECT_EQ(progress.CurrentPlayer->GetGlobalPerkLevel(*game->GlobalPerksSets()[0]), 2);
}

TEST_F(ProgressDataTest, TheDefaultHeroIsAlwaysOwned) {
  ASSERT_TRUE(game) << Errors();
  // A missing hero 1 is appended at the end; a list that already has it keeps its order and gains
  // no duplicate.
  const std::pair<std::vector<int32_t>, std::vector<int32_t>> cases[] = {
      {{}, {1}}, {{3}, {3, 1}}, {{2, 1}, {2, 1}}, {{1, 2}, {1, 2}}};
  for (const auto& [owned, expected] : cases) {
    PlayerData saved;
    saved.BoughtedHeroes = owned;
    ProgressData progress = Saved(saved);
    progress.Init(game);
    EXPECT_EQ(progress.CurrentPlayer->BoughtedHeroes, expected);
  }
}

TEST_F(ProgressDataTest, ArenaLookupsWrapAroundAndMissingLoopsCountAsOne) {
  ASSERT_TRUE(game) << Errors();
  PlayerData saved;
  saved.ArenasPlayingLoopCount = {{1, 4}};  // arena 2 was added after this profile
  ProgressData progress = Saved(saved);
  progress.Init(game);
  PlayerData& p = *progress.CurrentPlayer;
  EXPECT_TRUE(p.ArenasPlayingLoopCount.count(2) == 0) << "loops are not brought in line";
  struct Case {
    int32_t levelProgress;
    int32_t arenaIndex;
    int32_t loop;
  };
  // The index is LevelProgress wrapped over two arenas: 7 gives 1. It must wrap upwards for
  // negatives too, since -1 % 2 is -1 in C++ and would index before the first arena. Arena 1 has
  // the saved loop 4; arena 2 has no entry and reads as 1.
  const Case cases[] = {{0, 0, 4}, {1, 1, 1}, {2, 0, 4}, {3, 1, 1}, {7, 1, 1}, {-1, 1, 1}};
  for (const Case& c : cases) {
    p.LevelProgress = c.levelProgress;
    EXPECT_EQ(progress.GetCurrentArenaIndex(), c.arenaIndex) << c.levelProgress;
    EXPECT_EQ(progress.GetCurrentArena()->Id(), c.arenaIndex + 1) << c.levelProgress;
    EXPECT_EQ(progress.GetArenaPlayingLoop(), c.loop) << c.levelProgress;
  }
  p.LevelProgress = 3;
  // Progress 3 is arena 2, whose missing loop counts as 1 and so rises to 2. Progress 2 is arena
  // 1, which goes from 4 to 5.
  p.RaiseArenaPlayingLoop(game->Arenas());
  EXPECT_EQ(progress.GetArenaPlayingLoop(), 2);
  p.LevelProgress = 2;
  p.RaiseArenaPlayingLoop(game->Arenas());
  EXPECT_EQ(progress.GetArenaPlayingLoop(), 5);

  // Without configuration or profile nothing fails either.
  ProgressData empty;
  EXPECT_EQ(empty.GetArenaPlayingLoop(), 1);
  EXPECT_FALSE(empty.GetCurrentArena());
  // An empty arena list leaves nothing to wrap over, so the loop falls back to 1.
  EXPECT_EQ(PlayerData().GetArenaPlayingLoop({}), 1);
}

}  // namespace
