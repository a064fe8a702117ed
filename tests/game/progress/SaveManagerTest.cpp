// Saved progress through the real save store: a first start, the save
// moments, Clear, loading before saving, records of other versions and
// damaged records, each followed by a restart of the game.

#include <gtest/gtest.h>

#include <fstream>

#include "../config/ContentFolder.h"
#include "engine/core/Log.h"
#include "game/progress/SaveManager.h"
#include "game/progress/SaveStoreSerializer.h"

namespace {

// Plays whole game sessions against a save folder on disk. Start opens a new store, serializer and
// manager over that folder, so calling it again after a save stands for restarting the game. Tests
// change the loaded profile in place and call Save, then compare what the next session reads.
class SaveManagerTest : public test::ContentFolder {
 protected:
  SaveManagerTest() {
    game = Game({}, {}, {PerkSet("G1", 1, 3), PerkSet("G2", 2, 3)}, {Arena("Meadow", 1), Arena("Tundra", 2)});
    folder = root + "/save";
  }

  // What start-up does: a manager with a new serializer over the store of
  // the save folder, its record loaded and brought in line.
  struct Session {
    // Kept beside the manager so that a test can ask the very store the serializer writes to.
    std::shared_ptr<engine::SaveStore> store;
    std::shared_ptr<SaveManager> manager;
    std::shared_ptr<ProgressData> progress;
  };
  // The order matters: the manager needs its serializer before Load, and the loaded record needs
  // Init before CurrentPlayer can be used.
  Session Start() {
    Session s;
    s.store = std::make_shared<engine::SaveStore>(folder);
    s.manager = std::make_shared<SaveManager>();
    s.manager->Init(std::make_shared<SaveStoreSerializer>(s.store));
    s.progress = s.manager->Load();
    s.progress->Init(game);
    return s;
  }
  // Writes the fixture straight into the store under the serializer's own key, without going
  // through PlayerData, so the record can have a shape the game itself would not write.
  void StoreFixture(const std::string& name) {
    std::ifstream in(test::FixtureDir() + "/progress/" + name);
    engine::SaveStore store(folder);
    store.SaveRecord(SaveStoreSerializer::kProgressIdentificator, engine::Json::parse(in));
  }

  std::shared_ptr<GameConfig> game;
  std::string folder;
};

TEST_F(SaveManagerTest, AFirstStartWritesNothingUntilASaveMoment) {
  ASSERT_TRUE(game) << Errors();
  {
    Session s = Start();
    EXPECT_EQ(s.progress->CurrentPlayer->SoftCurrency, 100);
    // Loading a missing record and filling in the new profile must not touch the store.
    EXPECT_FALSE(s.store->Exists("Progress"));
    EXPECT_TRUE(s.store->Encoding());
    // A global perk level is bought, then the run ends in defeat.
    s.progress->CurrentPlayer->GlobalPerksLevels[2] += 1;
    s.progress->CurrentPlayer->SoftCurrency -= 100;
    s.progress->CurrentPlayer->PerksUpgradesCount += 1;
    // Save takes no record: it writes the object that Load handed out, which is why the changes
    // are made through s.progress.
    s.manager->Save();
    s.progress->CurrentPlayer->LevelCount += 1;
    s.progress->CurrentPlayer->SoftCurrency += 37;
    s.manager->Save();
  }
  Session s = Start();
  const PlayerData& p = *s.progress->CurrentPlayer;
  EXPECT_EQ(s.progress->CurrentPlayer, s.progress->Players[0]);
  // 100 to start with, less 100 for the perk, plus 37 from the run.
  EXPECT_EQ(p.SoftCurrency, 37);
  EXPECT_EQ(p.PerksUpgradesCount, 1);
  EXPECT_EQ(p.LevelCount, 1);
  // Set 1 stays at 0 after the restart because its level was stored; only sets absent from a
  // record come in at 1.
  EXPECT_EQ(p.GlobalPerksLevels, (std::map<uint16_t, int32_t>{{1, 0}, {2, 1}}));
  EXPECT_EQ(p.ArenasPlayingLoopCount, (std::map<uint16_t, int32_t>{{1, 1}, {2, 1}}));
}

TEST_F(SaveManagerTest, ClearStoresAnEmptyRecordButTheNextSaveWritesTheProfileBack) {
  ASSERT_TRUE(game) << Errors();
  {
    Session s = Start();
    s.progress->CurrentPlayer->SoftCurrency = 999;
    s.manager->Save();
    // Clear is the last write of this session, so the restart below finds the empty record and not
    // the 999.
    s.manager->Clear();
  }
  {
    Session s = Start();
    EXPECT_EQ(s.progress->CurrentPlayer->SoftCurrency, 100) << "after Clear a restart gives a first-start profile";
    s.progress->CurrentPlayer->SoftCurrency = 555;
    s.manager->Save();
    s.manager->Clear();
    EXPECT_EQ(s.progress->CurrentPlayer->SoftCurrency, 555) << "the record in memory stays";
    s.progress->CurrentPlayer->SelectedHero = 2;  // a hero is selected
    // The whole record in memory is written, so the 555 returns together with the new selection
    // although Clear had emptied the store.
    s.manager->Save();
  }
  Session s = Start();
  EXPECT_EQ(s.progress->CurrentPlayer->SoftCurrency, 555);
  EXPECT_EQ(s.progress->CurrentPlayer->SelectedHero, 2);
}

TEST_F(SaveManagerTest, SaveBeforeLoadLoadsTheRecordFirst) {
  ASSERT_TRUE(game) << Errors();
  {
    Session s = Start();
    s.progress->CurrentPlayer->SoftCurrency = 260;
    s.manager->Save();
  }
  auto store = std::make_shared<engine::SaveStore>(folder);
  // Switched off beforehand so that the check below can only pass if constructing the serializer
  // turns it on.
  store->SetEncoding(false);
  SaveStoreSerializer serializer(store);
  EXPECT_TRUE(store->Encoding()) << "the serializer switches encoding on";
  serializer.Save();  // loads the stored record, then writes that same record
  Session s = Start();
  EXPECT_EQ(s.progress->CurrentPlayer->SoftCurrency, 260);

  // With nothing stored, the record it creates is written: empty.
  std::filesystem::remove_all(folder);
  auto fresh = std::make_shared<engine::SaveStore>(folder);
  SaveStoreSerializer(fresh).Save();
  EXPECT_TRUE(fresh->Exists("Progress"));
  // Load alone creates no player; the first profile is added by ProgressData::Init, which is not
  // called here.
  EXPECT_EQ(SaveStoreSerializer(fresh).Load()->Players.size(), 0u);
}

TEST_F(SaveManagerTest, ARecordOfAnOlderVersionKeepsWhatItHasAndTakesDefaults) {
  ASSERT_TRUE(game) << Errors();
  StoreFixture("OlderProfile.json");
  engine::LogCapture log;
  Session s = Start();
  // The message after << is evaluated only on failure, so indexing the first error is fine when
  // the list is empty.
  EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
  const PlayerData& p = *s.progress->CurrentPlayer;
  EXPECT_EQ(p.LevelProgress, 3);
  EXPECT_EQ(p.LevelCount, 14);
  EXPECT_EQ(p.SoftCurrency, 100) << "missing gold is a new profile's, not a marker value";
  EXPECT_EQ(p.SelectedHero, 1);
  EXPECT_EQ(p.PerksUpgradesCount, 0);
  EXPECT_EQ(p.BoughtedHeroes, (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(p.GlobalPerksLevels, (std::map<uint16_t, int32_t>{{1, 2}, {2, 1}}));
  EXPECT_EQ(s.progress->GetArenaPlayingLoop(), 1) << "arena 3 % 2 = 1 has no loop entry";
}

TEST_F(SaveManagerTest, AnUnreadableRecordIsKeptAndTheGameStartsAfresh) {
  ASSERT_TRUE(game) << Errors();
  for (const char* fixture : {"BrokenProfile.json", "NewerProfile.json"}) {
    // Each fixture needs an empty folder, or the copy kept for the first one would make the count
    // below 2.
    std::filesystem::remove_all(folder);
    StoreFixture(fixture);
    // Capturing starts before Start, since the error is logged while the record loads.
    engine::LogCapture log;
    Session s = Start();
    EXPECT_EQ(s.progress->CurrentPlayer->SoftCurrency, 100) << fixture;
    // ASSERT rather than EXPECT, because the next check reads the first error. A damaged record is
    // reported once, not at several stages.
    ASSERT_EQ(log.Errors().size(), 1u) << fixture;
    EXPECT_NE(log.Errors()[0].find("A copy is kept at " + folder), std::string::npos) << log.Errors()[0];
    int copies = 0;
    for (auto& e : std::filesystem::directory_iterator(folder)) {
      // Matches part of the file name, so the copy may carry further text around it.
      copies += e.path().filename().string().find("Progress.damaged") != std::string::npos;
    }
    EXPECT_EQ(copies, 1) << fixture;
    // The first save moment writes the fresh profile; the copy stays.
    s.manager->Save();
    EXPECT_TRUE(s.store->Exists("Progress"));
  }
}

}  // namespace
