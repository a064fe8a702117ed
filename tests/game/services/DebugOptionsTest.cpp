// The testers' cheats as the debug panel calls them, by category and name:
// gold shown at once and not saved, the arena progress set to the second
// arena and saved, and nothing at all without a Debugger.

#include <gtest/gtest.h>

#include "engine/platform/DebugOptions.h"
#include "game/progress/ISaveManager.h"
#include "game/progress/ProgressData.h"
#include "game/services/DebugOptions.h"
#include "game/services/Debugger.h"
#include "support/EngineFixture.h"

namespace {

// Calls the cheats through the registry by category and name and watches their effects through a
// save manager that counts saves and a gold panel that notes the amount at each update. The
// registry is static, so the fixture clears it before and after a test. MakeDebugger connects the
// fixture's progress, the counter and a new panel to a Debugger; until it is called the cheats
// have nothing to act on.
class CountingSaves : public ISaveManager {
 public:
  void Init(std::shared_ptr<ISerializer>) override {}
  // Both Save overloads count, so the tests hold whichever one a cheat calls.
  void Save(const std::shared_ptr<ProgressData>&) override { ++saves; }
  void Save() override { ++saves; }
  std::shared_ptr<ProgressData> Load() override { return nullptr; }
  void Clear() override {}
  int saves = 0;
};

// A gold display that remembers what it showed.
class ShownGold : public engine::Component, public IResourcePanel {
 public:
  void UpdateCurrency() override { shown.push_back(progress->CurrentPlayer->SoftCurrency); }
  ProgressData* progress = nullptr;
  std::vector<int> shown;
};

class DebugOptionsTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    engine::DebugOptionsRegistry::Clear();
    DebugOptions::Register();
    progress.CurrentPlayer = std::make_shared<PlayerData>();
    progress.CurrentPlayer->SoftCurrency = 40;
    // The list and CurrentPlayer share one object, so a change made through either is seen in
    // both.
    progress.Players = {progress.CurrentPlayer};
  }
  void TearDown() override { engine::DebugOptionsRegistry::Clear(); }

  // Each call makes another Debugger and panel, and gold then points to the newest panel.
  Debugger* MakeDebugger() {
    auto* debugger = engine::GameObject::Create("Debugger")->AddComponent<Debugger>();
    debugger->InjectDependecies(&progress, &saves);
    auto* panel = engine::GameObject::Create("Gold");
    gold = panel->AddComponent<ShownGold>();
    // Needed before a cheat runs, because UpdateCurrency follows this pointer without a null
    // check.
    gold->progress = &progress;
    debugger->SetResourcePanel(panel);
    return debugger;
  }

  ProgressData progress;
  CountingSaves saves;
  ShownGold* gold = nullptr;
};

TEST_F(DebugOptionsTest, AddCurrencyTwiceShowsTwoHundredMoreAtOnceWithoutSaving) {
  MakeDebugger();
  ASSERT_TRUE(engine::DebugOptionsRegistry::Invoke("Utilities", "AddCurrency"));
  ASSERT_TRUE(engine::DebugOptionsRegistry::Invoke("Utilities", "AddCurrency"));
  EXPECT_EQ(progress.CurrentPlayer->SoftCurrency, 240);
  // From 40, each call adds 100: 140, then 240. The panel is told after the amount has changed,
  // once per call.
  EXPECT_EQ(gold->shown, (std::vector<int>{140, 240}));
  EXPECT_EQ(saves.saves, 0);
}

TEST_F(DebugOptionsTest, UpgradeArenaLevelSetsTheSecondArenaAndSavesFromAnyProgress) {
  MakeDebugger();
  // The level index counts from zero, so the second arena is 1. The cheat raises 0, keeps 1 and
  // lowers 5, and saves even when the value stays the same.
  for (int from : {0, 1, 5}) {
    SCOPED_TRACE(from);
    progress.CurrentPlayer->LevelProgress = from;
    const int before = saves.saves;
    ASSERT_TRUE(engine::DebugOptionsRegistry::Invoke("Utilities", "UpgradeArenaLevel"));
    EXPECT_EQ(progress.CurrentPlayer->LevelProgress, 1);
    EXPECT_EQ(saves.saves, before + 1);
  }
}

TEST_F(DebugOptionsTest, OneDebuggerAtATimeAndNoneMeansNoChange) {
  // No Debugger exists yet, so both calls must return without touching the gold or saving.
  DebugOptions::Current()->AddCurrency();
  DebugOptions::Current()->UpgradeArenaLevel();
  EXPECT_EQ(progress.CurrentPlayer->SoftCurrency, 40);
  EXPECT_EQ(saves.saves, 0);

  Debugger* first = MakeDebugger();
  Debugger* second = MakeDebugger();
  EXPECT_EQ(Debugger::Instance(), second);
  // The Ref tests false once its object is destroyed, which lets the test watch the first Debugger
  // without using a dead pointer.
  engine::Ref<Debugger> gone(first);
  Step();
  EXPECT_FALSE(gone) << "the Debugger an earlier scene left behind stays";
  EXPECT_FALSE(engine::DebugOptionsRegistry::Invoke("Utilities", "NoSuchCheat"));
}

}  // namespace
