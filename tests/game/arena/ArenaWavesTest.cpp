// The arena's waves: the wave timer, the mini-bosses and the final boss it
// brings, the spawn check against the wave's minimum, and stopping.

#include <gtest/gtest.h>

#include <vector>

#include "ArenaFixture.h"
#include "game/hero/Player.h"

namespace {

using test::Json;

// Runs an arena for up to five minutes of game time and checks what its events and counters say.
// Each test writes its own wave list, adds its listeners, calls StartArena and then steps the
// clock. Listeners have to go in before StartArena, because wave 0 is applied and the start
// enemies are spawned inside that call. For this reason no arena is started in a SetUp.
class ArenaWavesTest : public test::ArenaFixture {};

TEST_F(ArenaWavesTest, WavesChangeEveryDurationAndBringTheirBosses) {
  // Five waves of 60 s; waves 0, 2 and 4 list a mini-boss.
  const Json boss = Json::array({"templates/MiniBoss.json"});
  // An interval of 1000 s with no mobs keeps ordinary enemies out, so the enemy count at the end
  // is made up of bosses alone.
  auto config = Arena({{"_waves",
                        {Wave(1000, 0, 0, boss), Wave(1000, 0, 0), Wave(1000, 0, 0, boss), Wave(1000, 0, 0),
                         Wave(1000, 0, 0, boss)}}});
  struct Applied {
    int wave, count;
    float time;
  };
  std::vector<Applied> applied;
  std::vector<float> miniBosses, finalBosses;
  arena->OnWaveApplied.Add([&](int wave, int count) { applied.push_back({wave, count, engine::Time::GameTime()}); });
  arena->OnSpawnMiniBoss.Add([&](Enemy*) { miniBosses.push_back(engine::Time::GameTime()); });
  arena->OnSpawnFinalBoss.Add([&](Enemy* boss) {
    finalBosses.push_back(engine::Time::GameTime());
    EXPECT_EQ(boss->Config()->Name(), "Boss");
    EXPECT_EQ(arena->WaveNumber(), 4) << "the final boss comes as the last wave begins";
  });
  StartArena(config);
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(applied[0].wave, 0);
  EXPECT_EQ(applied[0].count, 5);

  // Runs just past five durations of 60 s, so the change at 300 s, beyond the configured waves, is
  // included.
  StepSeconds(300.05f, 0.1f);
  // wave number, and the time it began (one frame of lateness at most)
  const std::pair<int, float> expected[] = {{0, 0}, {1, 60}, {2, 120}, {3, 180}, {4, 240}, {5, 300}};
  ASSERT_EQ(applied.size(), std::size(expected));
  for (size_t i = 0; i < applied.size(); ++i) {
    EXPECT_EQ(applied[i].wave, expected[i].first);
    // The count is the number of configured waves, so it stays 5 even when the wave number itself
    // reaches 5.
    EXPECT_EQ(applied[i].count, 5);
    EXPECT_NEAR(applied[i].time, expected[i].second, 0.11f) << "wave " << applied[i].wave;
  }
  ASSERT_EQ(finalBosses.size(), 1u);
  EXPECT_NEAR(finalBosses[0], 240, 0.11f);
  // The first wave's mini-boss never comes; past the end the last wave's does again.
  ASSERT_EQ(miniBosses.size(), 3u);
  EXPECT_NEAR(miniBosses[0], 120, 0.11f);
  EXPECT_NEAR(miniBosses[1], 240, 0.11f);
  EXPECT_NEAR(miniBosses[2], 300, 0.11f);

  EXPECT_EQ(arena->WaveNumber(), 5) << "the wave number goes on past the last wave";
  EXPECT_EQ(arena->Wave(), &config->Waves()[4]) << "with the last wave's data";
  EXPECT_EQ(arena->EnemyCount(), 4u) << "three mini-bosses and the final boss are tracked";
}

TEST_F(ArenaWavesTest, ASingleWaveArenaHasNoFinalBoss) {
  // Waves change at 10 and 20 s, giving wave number 2. The final boss comes with a change into the
  // last wave, but with one wave that is wave 0, which StartArena begins.
  auto config = Arena({{"_waveDuration", 10}, {"_waves", {Wave(1000, 0, 0)}}});
  int finals = 0;
  arena->OnSpawnFinalBoss.Add([&](Enemy*) { ++finals; });
  StartArena(config);
  StepSeconds(25, 0.1f);
  EXPECT_EQ(arena->WaveNumber(), 2);
  EXPECT_EQ(finals, 0);
}

TEST_F(ArenaWavesTest, ASpawnCheckFillsUpOnlyBelowTheWavesMinimum) {
  // A check each second adds a full 3 while fewer than 10 enemies live, so the count may pass the
  // minimum: 9 becomes 12, not 10.
  auto config = Arena({{"_startMobsCount", 9}, {"_waves", {Wave(1, 3, 10)}}});
  int spawned = 0;
  arena->OnSpawnEnemy.Add([&](Enemy*) { ++spawned; });
  StartArena(config);
  EXPECT_EQ(arena->EnemyCount(), 9u) << "the start enemies";

  // The extra 0.05 s puts each later step of 1 s safely between two checks, so that it holds
  // exactly one.
  StepSeconds(1.05f);
  EXPECT_EQ(arena->EnemyCount(), 12u) << "9 below 10: one check brings 3 more";
  StepSeconds(1.0f);
  EXPECT_EQ(arena->EnemyCount(), 12u) << "12 is not below 10: nothing";

  // Three deaths leave 9: the next check fills up again.
  auto enemies = arena->Enemies();
  for (int i = 0; i < 3; ++i) enemies[i]->Kill();
  EXPECT_EQ(arena->EnemyCount(), 9u);
  StepSeconds(1.0f);
  EXPECT_EQ(arena->EnemyCount(), 12u);
  // 9 at the start and two refills of 3: start enemies are reported through OnSpawnEnemy as well.
  EXPECT_EQ(spawned, 15);
}

TEST_F(ArenaWavesTest, PauseStopsWavesAndSpawnsButNotTheEnemiesFrameWork) {
  auto config = Arena({{"_startMobsCount", 2}, {"_waveDuration", 5}, {"_waves", {Wave(1, 5, 100), Wave(1, 5, 100)}}});
  auto* player = hero->AddComponent<Player>();
  StartArena(config);
  // One check falls within 1.5 s: 2 start enemies and 5 more make 7.
  StepSeconds(1.5f);
  ASSERT_EQ(arena->EnemyCount(), 7u);
  arena->Pause();
  // A second call shows that Pause is not a toggle.
  arena->Pause();
  EXPECT_FALSE(arena->IsOn());
  EXPECT_TRUE(player->DisableWeapons) << "the hero's weapons stop too";
  Enemy* enemy = arena->Enemies().front();
  enemy->ApplySlowModifier(0.5f, 100);
  // Unpaused, 10 s would hold two wave changes and many spawn checks, each still below the minimum
  // of 100.
  StepSeconds(10);
  EXPECT_FALSE(arena->IsOn()) << "twice paused is still paused";
  EXPECT_EQ(arena->EnemyCount(), 7u);
  EXPECT_EQ(arena->WaveNumber(), 0);
  EXPECT_FLOAT_EQ(enemy->Agent()->GetSpeed(), 1.0f) << "enemies are still updated: the slow applies";
}

}  // namespace
