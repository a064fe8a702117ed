// The run director in a level loaded from a scene file: the wiring of every
// spawned enemy and its removal at death, the level-up sequence while the
// run is frozen, and what defeat and victory save and report.

#include <gtest/gtest.h>

#include <variant>

#include "game/arena/EnemySpawner.h"
#include "game/arena/GameManagerFixture.h"
#include "game/ui/run/BossPanel.h"

namespace {

using test::GameManagerFixture;
using engine::Vector3;

template <class T>
T Value(const AnalyticsParameters& p, const std::string& key) {
  const AnalyticsValue* v = p.Find(key);
  EXPECT_NE(v, nullptr) << key;
  EXPECT_TRUE(v && std::holds_alternative<T>(*v)) << key << " has another type";
  return v && std::holds_alternative<T>(*v) ? std::get<T>(*v) : T{};
}

class GameManagerTest : public GameManagerFixture {
 protected:
  // The director's handlers on an enemy: hit, damage, death, out of range.
  // Only the arena and the director subscribe, so counts tell both apart.
  struct Handlers {
    size_t hit, damaged, death, outOfRange;
  };
  static Handlers Count(Enemy& m) {
    return {m.OnHitPlayer.Count(), m.OnDamaged.Count(), m.OnDeath.Count(), m.OnOutOfRange.Count()};
  }
};

TEST_F(GameManagerTest, SetUpPlacesTheHeroWiresTheInterfaceAndReportsTheStart) {
  StartRun();
  ASSERT_FALSE(HasFatalFailure());
  // The start object's place at ground height; the follow camera, inactive, follows it.
  EXPECT_EQ(player->GetTransform()->GetPosition(), Vector3(3, 0, -4));
  auto* follow = engine.FindObjectOfType<engine::FollowCamera>(true);
  ASSERT_NE(follow, nullptr);
  EXPECT_EQ(follow->GetFollow(), player->GetTransform());
  EXPECT_EQ(uiRoot->PlayerPanel()->HPValue(), "100 / 100");
  EXPECT_EQ(uiRoot->PlayerPanel()->XPValue(), "0 / 10");
  EXPECT_EQ(uiRoot->PlayerPanel()->LevelValue(), "1");
  // The run is counted in memory, not saved.
  EXPECT_EQ(progress->CurrentPlayer->LevelCount, 1);
  EXPECT_EQ(SavedRecord()->Players.size(), 0u);

  const auto starts = Events("level_start");
  ASSERT_EQ(starts.size(), 1u);
  std::vector<std::string> keys;
  for (const auto& [k, v] : starts[0].Entries()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"level_number", "level_name", "level_count", "level_loop", "level_random"}));
  EXPECT_EQ(Value<int32_t>(starts[0], "level_number"), 1);
  EXPECT_EQ(Value<std::string>(starts[0], "level_name"), "First Field");
  EXPECT_EQ(Value<int32_t>(starts[0], "level_count"), 1);
  EXPECT_EQ(Value<int32_t>(starts[0], "level_loop"), 1);
  EXPECT_FALSE(Value<bool>(starts[0], "level_random"));
  // A new profile plays loop 1: multiplier entry 1, not 0.
  EXPECT_EQ(manager->GetArenaPlayingLoop(), 1);
  // The pick-up pools are filled before the first frame.
  ASSERT_TRUE(manager->GetArenaController());
  auto* pool = engine.FindObjectOfType<PoolManager>();
  ASSERT_TRUE(pool->Pools.count("CrystalSmall"));
  EXPECT_EQ(pool->Pools.at("CrystalSmall")->ElementCount(), 2000u);
  EXPECT_EQ(pool->Pools.at("Coin")->ElementCount(), 100u);
}

TEST_F(GameManagerTest, APooledEnemyCarriesNoneOfTheDirectorsHandlersIntoItsNextLife) {
  StartRun();
  ASSERT_FALSE(HasFatalFailure());
  player->DisableWeapons = true;
  // A death, and a stray out of range: each leaves the enemy with no handler.
  for (bool byDeath : {true, false}) {
    SCOPED_TRACE(byDeath ? "death" : "out of range");
    Enemy* first = SpawnGrunt();
    const int id = first->Id();
    Handlers h = Count(*first);
    EXPECT_EQ(h.hit, 1u);
    EXPECT_EQ(h.damaged, 1u);
    EXPECT_EQ(h.death, 2u);       // the arena's and the director's
    EXPECT_EQ(h.outOfRange, 2u);
    if (byDeath) {
      first->Kill();
    } else {
      first->OnOutOfRange.Invoke(first);
    }
    h = Count(*first);
    EXPECT_EQ(h.hit + h.damaged + h.death + h.outOfRange, 0u);
    GameSeconds(1.2f);  // back in the pool

    // The same copy's next life: one set of handlers again, so one hit on
    // the hero costs its damage once.
    Enemy* again = SpawnGrunt();
    ASSERT_EQ(again->Id(), id);
    h = Count(*again);
    EXPECT_EQ(h.hit, 1u);
    EXPECT_EQ(h.death, 2u);
    const float hp = player->HP();
    again->TryHitPlayer();
    EXPECT_FLOAT_EQ(player->HP(), hp - 3);
    again->Kill();
    GameSeconds(1.2f);
  }
}

// With offers, the level-up screen; with nothing left to offer, the gold-or-health choice.
class GameManagerLevelUpTest : public GameManagerTest, public testing::WithParamInterface<bool> {};

TEST_P(GameManagerLevelUpTest, OneChoicePerLevelWhileFrozenAndOnlyTheJoystickResumes) {
  {
    const bool offers = GetParam();
    GameManagerFixture::Options o;
    o.offers = offers;
    StartRun(o);
    ASSERT_FALSE(HasFatalFailure());
    player->DisableWeapons = true;
    const int upgradesBefore = static_cast<int>(player->HeroPerks().size() + player->WeaponControllers().size());

    // 60 experience from level 1 crosses 10, 20 and 30: three levels at once.
    player->State().SetXp(player->XP() + 60);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    UIScreen* screen = offers ? static_cast<UIScreen*>(uiRoot->UpgradeSelectionPanel())
                              : static_cast<UIScreen*>(uiRoot->MaxLevelUpgradeSelectionPanel());
    const char* xpAfter[] = {"50 / 20", "30 / 30", "0 / 30"};
    for (int level = 2; level <= 4; ++level) {
      SCOPED_TRACE(level);
      Frames(1);
      ASSERT_TRUE(screen->IsShown());
      EXPECT_EQ(uiRoot->PlayerPanel()->LevelValue(), std::to_string(level));
      EXPECT_EQ(uiRoot->PlayerPanel()->XPValue(), xpAfter[level - 2]);
      // The choice, as the player makes it: the key of the first offer.
      Frames(5);
      EXPECT_TRUE(screen->IsShown()) << "the screen waits for the player";
      engine::Input::Script().Tap(engine::KeyCode::Alpha1);
      // The screen closes when its closing animation has played.
      Frames(2);
      EXPECT_TRUE(screen->IsShown()) << "closed before its closing animation ended";
      Frames(30);
      EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    }
    Frames(3);
    EXPECT_FALSE(screen->IsShown());
    EXPECT_FALSE(manager->IsLevelUpRunning());
    if (offers) {
      // Each choice raised a weapon or a perk by one level.
      int levels = 0;
      for (const auto& p : player->HeroPerks()) levels += p->Level();
      for (const auto* w : player->WeaponUpgrades()) levels += w->Level();
      EXPECT_EQ(levels, upgradesBefore + 3);
    } else {
      // Key 1 is the gold reward: the rules' 15 gold, three times.
      EXPECT_EQ(player->SoftCurrency(), 3 * 15);
    }

    // Frozen until the joystick is pressed: keys do not resume the run.
    engine::Input::Script().Hold(engine::KeyCode::RightArrow, 20);
    Frames(30);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(uiRoot->ContinueCue()->IsActiveSelf()) << "the run waits: \"Tap to continue\"";
    TapJoystick();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(uiRoot->ContinueCue()->IsActiveSelf());
  }
}

INSTANTIATE_TEST_SUITE_P(Offers, GameManagerLevelUpTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "Offers" : "NothingLeft"; });

// A screen that freezes the run and a lethal hit in the same step: the dead
// hero must still reach the defeat screen, with the frozen screen closed unanswered.
class GameManagerFrozenDeathTest : public GameManagerTest, public testing::WithParamInterface<const char*> {};

TEST_P(GameManagerFrozenDeathTest, ADeadHeroAlwaysReachesTheDefeatScreen) {
  StartRun();
  ASSERT_FALSE(HasFatalFailure());
  player->DisableWeapons = true;
  Frames(1);
  std::vector<std::shared_ptr<IUpgradeConfig>> granted;
  uiRoot->OnUpgrade.Add([&](std::shared_ptr<IUpgradeConfig> u) { granted.push_back(u); });
  const std::string what = GetParam();
  if (what == "levelup") player->State().SetXp(player->XP() + 60);
  if (what == "chest") uiRoot->ShowChestMenu(player->GetCollectedPerks());
  if (what == "pause") {
    ASSERT_TRUE(uiRoot->ShowPauseScreen());
  }
  if (what != "pause") {
    player->TakeDamage(1000);  // the same step
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "no frozen screen waits on the joystick the death hides";
  }
  Frames(70);  // 1 s and a little
  EXPECT_TRUE(uiRoot->GameOverScreen()->IsShown() || what == "pause");
  EXPECT_FALSE(uiRoot->UpgradeSelectionPanel()->IsShown());
  EXPECT_FALSE(uiRoot->ChestScreen()->IsShown());
  EXPECT_FALSE(manager->IsLevelUpRunning());
  EXPECT_TRUE(granted.empty()) << "nothing is granted by a screen closed at death: "
                               << (granted.empty() ? 0 : static_cast<int>(granted[0]->UpgradeType()));
  if (what == "pause") {
    // Paused, the hero cannot be hit; closing the screen, the run goes on at the joystick.
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(uiRoot->PauseScreen()->IsShown());
    engine::Input::Script().Tap(engine::KeyCode::Escape);
    Frames(2);
    EXPECT_FALSE(uiRoot->PauseScreen()->IsShown());
    TapJoystick();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  } else {
    EXPECT_FALSE(uiRoot->CanPause()) << "no pause after the death";
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, GameManagerFrozenDeathTest, testing::Values("levelup", "chest", "pause"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(GameManagerTest, TheBossPanelShowsTheFinalBossAndFollowsItsHealth) {
  StartRun();
  ASSERT_FALSE(HasFatalFailure());
  player->DisableWeapons = true;
  auto* panel = engine.FindObjectOfType<BossPanel>(true);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetTransform()->GetLocalScale().x, 0.0f) << "out of sight before the boss";
  Enemy* boss = SpawnGrunt();
  ASSERT_NE(boss, nullptr);
  arena->OnSpawnFinalBoss.Invoke(boss);  // as the arena raises it for its final boss
  Frames(40);
  EXPECT_EQ(panel->BossName(), boss->Config()->Name());
  EXPECT_FLOAT_EQ(panel->GetTransform()->GetLocalScale().x, 1.0f) << "shown by its animation";
  EXPECT_FALSE(uiRoot->PlayerPanel()->WaveSlider()->GetGameObject()->IsActiveSelf()) << "waves give way to the boss";
  const float full = boss->CurrentHp();
  boss->TakeDamage(full / 4, 0);
  EXPECT_NEAR(panel->GetSlider()->GetValue(), 0.75f, 1e-4f);
  boss->TakeDamage(full * 10, 0);
  EXPECT_FLOAT_EQ(panel->GetSlider()->GetValue(), 0.0f) << "never below empty at the boss's death";
}

TEST_F(GameManagerTest, DefeatCreditsTheRunsGoldSavesAndShowsTheScreenASecondLater) {
  StartRun();
  ASSERT_FALSE(HasFatalFailure());
  player->DisableWeapons = true;
  progress->CurrentPlayer->SoftCurrency = 100;
  player->AddCurrency(30);
  Frames(1);

  player->TakeDamage(1000);
  EXPECT_FALSE(arena->IsOn());
  EXPECT_FALSE(uiRoot->Joystick()->GetGameObject()->IsActiveSelf());
  // The medium pulse of the death; the hit's own low pulse follows it.
  EXPECT_EQ(vibrations, (std::vector<int>{1, 0}));

  // Saved at once: the gold of the run on top, nothing else advanced.
  auto saved = SavedRecord();
  ASSERT_EQ(saved->Players.size(), 1u);
  const PlayerData& p = *saved->Players[0];
  EXPECT_EQ(p.SoftCurrency, 130);
  EXPECT_EQ(p.LevelProgress, 0);
  EXPECT_EQ(p.LevelCount, 1);
  EXPECT_EQ(p.ArenasPlayingLoopCount.at(1), 1);

  const auto finish = Events("level_finish");
  ASSERT_EQ(finish.size(), 1u);
  EXPECT_EQ(Value<std::string>(finish[0], "result"), "lose");
  EXPECT_FLOAT_EQ(Value<float>(finish[0], "progress"), 0.0f);
  EXPECT_EQ(Value<int32_t>(finish[0], "wave_number"), 1);

  GameSeconds(0.9f);
  EXPECT_FALSE(uiRoot->GameOverScreen()->IsShown());
  GameSeconds(0.2f);
  ASSERT_TRUE(uiRoot->GameOverScreen()->IsShown());
  EXPECT_EQ(uiRoot->GameOverScreen()->EarnedText(), "30");
}

struct DefeatCase {
  int waves;
  float seconds;  // of play before the hero falls (waves of 2 s)
  float progress;
  int waveNumber;
};
class GameManagerDefeatTest : public GameManagerTest, public testing::WithParamInterface<DefeatCase> {};

TEST_P(GameManagerDefeatTest, ReportsTheWaveReachedAsAFractionOfTheArena) {
  const DefeatCase c = GetParam();
  GameManagerFixture::Options o;
  o.waves = c.waves;
  StartRun(o);
  ASSERT_FALSE(HasFatalFailure());
  player->DisableWeapons = true;
  GameSeconds(c.seconds);
  player->TakeDamage(1000);
  const auto finish = Events("level_finish");
  ASSERT_EQ(finish.size(), 1u);
  EXPECT_FLOAT_EQ(Value<float>(finish[0], "progress"), c.progress);
  EXPECT_EQ(Value<int32_t>(finish[0], "wave_number"), c.waveNumber);
  EXPECT_EQ(Value<int32_t>(finish[0], "time"), static_cast<int>(c.seconds));
}

// Wave index 3 of 5 is 0.75; a single wave has no span to divide by and sends 0.
INSTANTIATE_TEST_SUITE_P(Waves, GameManagerDefeatTest,
                         testing::Values(DefeatCase{5, 6.5f, 0.75f, 4}, DefeatCase{1, 3.0f, 0.0f, 2}));

TEST_F(GameManagerTest, VictoryPullsTheGoldThenSavesGoldProgressAndTheArenasLoop) {
  StartRun();
  ASSERT_FALSE(HasFatalFailure());
  player->DisableWeapons = true;
  progress->CurrentPlayer->SoftCurrency = 100;
  // Three grunts that will drop gold when the boss's death kills them.
  std::vector<Enemy*> grunts = {SpawnGrunt(), SpawnGrunt(), SpawnGrunt()};
  Enemy* boss = nullptr;
  arena->OnSpawnFinalBoss.Add([&boss](Enemy* e) { boss = e; });
  GameSeconds(2.1f);  // the last wave begins, with the final boss
  ASSERT_NE(boss, nullptr);

  boss->Kill();
  EXPECT_FALSE(arena->IsOn());
  EXPECT_EQ(arena->EnemyCount(), 0u);
  EXPECT_EQ(arena->Collectables().size(), 4u) << "the boss's gold and the grunts'";
  EXPECT_TRUE(manager->IsVictoryRunning());
  // Reported at once, with the loop already raised.
  const auto finish = Events("level_finish");
  ASSERT_EQ(finish.size(), 1u);
  EXPECT_EQ(Value<std::string>(finish[0], "result"), "win");
  EXPECT_EQ(Value<int32_t>(finish[0], "progress"), 100);
  EXPECT_EQ(Value<int32_t>(finish[0], "level_loop"), 2);
  EXPECT_EQ(SavedRecord()->Players.size(), 0u) << "saved only at the end of the sequence";

  // Every piece flies to the hero and is collected on the way.
  GameSeconds(1.5f);
  EXPECT_EQ(arena->Collectables().size(), 0u);
  EXPECT_EQ(player->SoftCurrency(), 4 * 5);
  GameSeconds(1.2f);
  ASSERT_TRUE(uiRoot->VictoryScreen()->IsShown());
  EXPECT_FALSE(manager->IsVictoryRunning());

  auto saved = SavedRecord();
  ASSERT_EQ(saved->Players.size(), 1u);
  const PlayerData& p = *saved->Players[0];
  EXPECT_EQ(p.SoftCurrency, 120);
  EXPECT_EQ(p.LevelProgress, 1);
  EXPECT_EQ(p.LevelCount, 1);
  EXPECT_EQ(p.ArenasPlayingLoopCount.at(1), 2);
  EXPECT_EQ(p.ArenasPlayingLoopCount.at(2), 1);
  // What arena number 2 brings (the perk unlocked there), then that arena.
  UIVictoryMenu* victory = uiRoot->VictoryScreen();
  EXPECT_EQ(victory->CardTitles(), (std::vector<std::string>{"Regeneration", "Second Field"}));
  // One card after another, each until the next button; then the overview with the gold.
  for (int card = 0; card < 2; ++card) {
    Frames(40);
    EXPECT_EQ(victory->CurrentCard(), card);
    EXPECT_EQ(victory->CardName(), victory->CardTitles()[card]);
    EXPECT_FALSE(victory->IsOverviewShown());
    engine::Input::Script().Tap(engine::KeyCode::Return);
    Frames(1);
  }
  Frames(40);
  EXPECT_TRUE(victory->IsOverviewShown());
  EXPECT_EQ(victory->OverviewCount(), 2);
  EXPECT_EQ(victory->EarnedText(), "20");

  // The hero can no longer lose.
  player->TakeDamage(1000);
  EXPECT_EQ(Events("level_finish").size(), 1u);
}

TEST_F(GameManagerTest, AFinalBossDyingAfterTheHeroWinsNothing) {
  StartRun();
  ASSERT_FALSE(HasFatalFailure());
  player->DisableWeapons = true;
  Enemy* boss = nullptr;
  arena->OnSpawnFinalBoss.Add([&boss](Enemy* e) { boss = e; });
  GameSeconds(2.1f);
  ASSERT_NE(boss, nullptr);
  SpawnGrunt();
  player->TakeDamage(1000);
  boss->Kill();
  // Everything dies and the arena stops, but there is no win.
  EXPECT_EQ(arena->EnemyCount(), 0u);
  EXPECT_FALSE(arena->IsOn());
  EXPECT_FALSE(manager->IsVictoryRunning());
  const auto finish = Events("level_finish");
  ASSERT_EQ(finish.size(), 1u);
  EXPECT_EQ(Value<std::string>(finish[0], "result"), "lose");
  GameSeconds(3);
  EXPECT_FALSE(uiRoot->VictoryScreen()->IsShown());
  EXPECT_EQ(SavedRecord()->Players[0]->LevelProgress, 0);
}

TEST_F(GameManagerTest, AnEnemyHitHurtsOnlyBeyondTheHerosArmour) {
  StartRun();
  ASSERT_FALSE(HasFatalFailure());
  player->DisableWeapons = true;
  engine::LoadReport r;
  auto grunt = assets.Load<EnemyConfig>("config/Grunt.json", r);  // damage 3
  struct Case {
    float armor, multiplier, hurt;
  };
  for (const Case c : {Case{0, 1, 3}, Case{0, 2, 6}, Case{3, 1, 0}, Case{5, 1, 0}, Case{1, 1, 2}}) {
    player->GetHeroData().Attributes()->SetArmorBase(c.armor);
    const float hp = player->HP();
    manager->HandleHeroDamaged(grunt.get(), c.multiplier);
    EXPECT_FLOAT_EQ(hp - player->HP(), c.hurt) << "armour " << c.armor << ", multiplier " << c.multiplier;
  }
}

TEST(EnemySpawnerTest, TheSpiralsLegsGrowByOneEveryTwoSteps) {
  const auto points = EnemySpawner::SpiralPositions(Vector3(10, 0, 20), 7, 2.0f);
  const std::vector<Vector3> expected = {{10, 0, 20}, {12, 0, 20}, {12, 0, 22}, {8, 0, 22},
                                         {8, 0, 18},  {14, 0, 18}, {14, 0, 24}};
  EXPECT_EQ(points, expected);
  EXPECT_TRUE(EnemySpawner::SpiralPositions(Vector3(0), 0, 1).empty());
  EXPECT_TRUE(EnemySpawner::SpiralPositions(Vector3(0), -3, 1).empty());
}

}  // namespace
