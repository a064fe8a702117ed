// Every save moment of the game, killed while it saves: the record read at
// the next start is always the one before that save or the one it wrote,
// never a mix, never lost. Each save moment is one row of kSaveMoments: what
// the game changes in the record right before it saves, through the same
// calls the game makes. A new save moment (a purchase in the stores, a hero
// selection) is one more row.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <vector>

#include "../config/ContentFolder.h"
#include "engine/core/Log.h"
#include "game/progress/SaveManager.h"
#include "game/progress/SaveStoreSerializer.h"

namespace {

namespace fs = std::filesystem;

struct SaveMoment {
  const char* name;
  // What the game changes just before it saves; round is the save's number.
  std::function<void(ProgressData&, int round)> change;
};

const SaveMoment kSaveMoments[] = {
    {"defeat", [](ProgressData& p, int round) { p.CurrentPlayer->RecordDefeat(10 + round % 7); }},
    {"victory",
     [](ProgressData& p, int round) {
       // The final boss's death raises the arena's loop; the save comes once
       // the gold is pulled in.
       p.CurrentPlayer->RaiseArenaPlayingLoop(p.GetGameConfig()->Arenas());
       p.CurrentPlayer->RecordVictory(25 + round % 5);
     }},
    // The stores change the record in place, as UIPerksUpgrade and HeroPanel do.
    {"perk purchase",
     [](ProgressData& p, int round) {
       PlayerData& player = *p.CurrentPlayer;
       player.GlobalPerksLevels[1] += 1;
       player.SoftCurrency -= 1 + round % 3;
       player.PerksUpgradesCount += 1;
     }},
    {"hero purchase",
     [](ProgressData& p, int round) {
       p.CurrentPlayer->SoftCurrency -= 2;
       p.CurrentPlayer->BoughtedHeroes.push_back(2 + round % 3);
     }},
    {"hero selection", [](ProgressData& p, int round) { p.CurrentPlayer->SelectedHero = 1 + round % 2; }},
};

class SaveKillTrialTest : public test::ContentFolder {
 protected:
  SaveKillTrialTest() {
    game = Game({}, {}, {PerkSet("G1", 1, 3)}, {Arena("Meadow", 1), Arena("Tundra", 2)});
    folder = root + "/save";
  }

  // The record as it would be stored.
  static engine::Json Stored(ProgressData& progress) {
    engine::Json record = engine::Json::object();
    engine::Archive a = engine::Archive::ForSave(record);
    a.VisitObject(nullptr, &record, progress);
    return record;
  }

  // Start-up as the game does it: store, serializer, manager, Init.
  struct Session {
    std::shared_ptr<SaveManager> manager;
    std::shared_ptr<ProgressData> progress;
  };
  Session Start() {
    Session s;
    s.manager = std::make_shared<SaveManager>();
    s.manager->Init(std::make_shared<SaveStoreSerializer>(std::make_shared<engine::SaveStore>(folder)));
    s.progress = s.manager->Load();
    s.progress->Init(game);
    return s;
  }

  // Runs the save moment over and over in a child that reports each save
  // that returned; kills it (in every other round as soon as a commit is
  // under way) and checks the record against the states the moment passes
  // through. Returns how many kills landed inside a commit.
  int Trials(const SaveMoment& moment, int rounds) {
    int cutMidWrite = 0;
    for (int round = 0; round < rounds; ++round) {
      fs::remove_all(folder);
      // A played profile to begin with, saved once.
      std::vector<engine::Json> states;
      {
        Session s = Start();
        s.progress->CurrentPlayer->SoftCurrency = 500;
        s.manager->Save();
        states.push_back(Stored(*s.progress));
      }
      int pipeFd[2];
      EXPECT_EQ(::pipe(pipeFd), 0);
      const pid_t child = ::fork();
      if (child == 0) {
        ::close(pipeFd[0]);
        engine::Log::SetQuiet(true);
        Session s = Start();
        for (int32_t i = 1; i < 1000000; ++i) {
          moment.change(*s.progress, i);
          s.manager->Save();
          if (::write(pipeFd[1], &i, sizeof i) != sizeof i) ::_exit(4);
        }
        ::_exit(0);
      }
      ::close(pipeFd[1]);
      int32_t last = 0, value = 0;
      const int target = 3 + round * 2;
      while (last < target && ::read(pipeFd[0], &value, sizeof value) == sizeof value) last = value;
      const std::string journal = folder + "/" + engine::SaveStore::kDefaultFileName + "-journal";
      if (round % 2 == 1) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!fs::exists(journal) && std::chrono::steady_clock::now() < until) {
        }
      }
      ::kill(child, SIGKILL);
      while (::read(pipeFd[0], &value, sizeof value) == sizeof value) last = value;
      ::close(pipeFd[0]);
      int status = 0;
      ::waitpid(child, &status, 0);
      EXPECT_TRUE(WIFSIGNALED(status)) << moment.name << " round " << round << ": the child stopped on its own";
      if (fs::exists(journal)) ++cutMidWrite;

      // The states the child's record went through, replayed here from
      // the record it started with.
      {
        ProgressData replay;
        engine::LoadReport report;
        engine::Archive a = engine::Archive::ForLoad(states[0], report, "replay", "", nullptr, nullptr);
        a.VisitObject(&states[0], nullptr, replay);
        replay.Init(game);
        for (int32_t i = 1; i <= last + 1; ++i) {
          moment.change(replay, i);
          states.push_back(Stored(replay));
        }
      }
      engine::LogCapture log;
      Session after = Start();
      const engine::Json stored = Stored(*after.progress);
      const bool previousOrNew = stored == states[last] || stored == states[last + 1];
      EXPECT_TRUE(previousOrNew) << moment.name << " round " << round << ": after save " << last
                                 << " the record is\n"
                                 << stored.dump() << "\nexpected\n"
                                 << states[last].dump() << "\nor\n"
                                 << states[last + 1].dump();
      EXPECT_TRUE(log.Errors().empty()) << moment.name << ": " << log.Errors()[0];
      EXPECT_TRUE(after.manager->SavingProblem().empty()) << after.manager->SavingProblem();
    }
    return cutMidWrite;
  }

  std::shared_ptr<GameConfig> game;
  std::string folder;
};

TEST_F(SaveKillTrialTest, EverySaveMomentKilledWhileSavingKeepsThePreviousOrTheNewRecord) {
  ASSERT_TRUE(game) << Errors();
  for (const SaveMoment& moment : kSaveMoments) {
    const int cut = Trials(moment, 6);
    EXPECT_GT(cut, 0) << moment.name << ": no kill landed inside a commit, so nothing was shown";
  }
}

}  // namespace
