// The shared small tools: weighted choice, range pick, the cooldown timer,
// vector helpers and layer masks.

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Random.h"
#include "game/foundation/EntityTime.h"
#include "game/foundation/LayerEnum.h"
#include "game/foundation/RandomExtensions.h"
#include "game/foundation/Vector3Extension.h"

namespace {

// Checks the small helpers by value, each test standing alone with no fixture. Those that draw
// random numbers seed the engine's generator first, so each run sees the same sequence, and they
// judge either a fixed outcome or a share over many draws.
TEST(ProbabilityTest, FixedOutcomes) {
  struct Case {
    std::vector<float> weights;
    int expected;
  };
  // A negative weight is never picked, as {-3, 1} gives 1, and when nothing has weight, as in {0,
  // 0}, the last index is returned. Each list is drawn 200 times to show that the result does not
  // depend on the draw.
  const Case cases[] = {
      {{0, 0, 5}, 2}, {{-3, 1}, 1}, {{1, 0}, 0}, {{0, 0}, 1}, {{0, 1}, 1}, {{7}, 0},
  };
  engine::Random::InitState(3);
  for (const auto& c : cases) {
    for (int i = 0; i < 200; ++i) ASSERT_EQ(RandomExtensions::Probability(c.weights), c.expected);
  }
}

TEST(ProbabilityTest, FollowsTheWeightsAndRejectsAnEmptyList) {
  engine::Random::InitState(11);
  int counts[3] = {0, 0, 0};
  for (int i = 0; i < 30000; ++i) ++counts[RandomExtensions::Probability({1, 2, 1})];
  // The weights 1, 2, 1 add up to 4, so the first index should take 1/4 of the draws and the
  // second 2/4.
  EXPECT_NEAR(counts[0] / 30000.0, 0.25, 0.02);
  EXPECT_NEAR(counts[1] / 30000.0, 0.50, 0.02);
  try {
    RandomExtensions::Probability({});
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Probabilities can't an array woth zero length");
  }
}

TEST(RandomPairRangeTest, PicksAPairThenAValueInIt) {
  EXPECT_THROW(RandomExtensions::RandomPairRange({5}), std::invalid_argument);
  engine::Random::InitState(5);
  int low = 0;
  for (int i = 0; i < 4000; ++i) {
    // The pairs are 2 to 4 and 10 to 20; the trailing 7 has no partner and is left out. Each pair
    // is chosen about half the time although the second is five times wider.
    const float v = RandomExtensions::RandomPairRange({2, 4, 10, 20, 7});
    ASSERT_TRUE((v >= 2 && v <= 4) || (v >= 10 && v <= 20)) << v;
    low += v <= 4;
  }
  EXPECT_NEAR(low / 4000.0, 0.5, 0.04);
}

TEST(EntityTimeTest, ActivePeriodAndCooldown) {
  Base::EntityTime t(3, 0);
  EXPECT_FALSE(t.IsOnCooldown());
  // The active period ends only when the time goes past 3, not when it reaches it.
  EXPECT_FALSE(t.AddTime(3));
  EXPECT_TRUE(t.AddTime(0.001f));
  EXPECT_FALSE(t.IsOnCooldown());

  Base::EntityTime c(1, 2);
  // True leaves the cooldown already finished, false starts it in full.
  c.ResetCooldown(true);
  EXPECT_FALSE(c.IsOnCooldown());
  EXPECT_EQ(c.CooldownTimeRemains(), 0);
  c.ResetCooldown(false);
  EXPECT_TRUE(c.IsOnCooldown());
  EXPECT_EQ(c.CooldownTimeRemains(), 2);
  EXPECT_FALSE(c.AddCooldownTime(2));
  EXPECT_FALSE(c.IsOnCooldown());
  // Counting from -5 would leave 2 + 5 = 7 seconds, which is capped at 2.
  c.CurrentCooldownTime = -5;
  EXPECT_EQ(c.CooldownTimeRemains(), 2) << "never more than the cooldown";
  c.IsEntityActive = true;
  c.CurrentTime = 4;
  c.Clear();
  EXPECT_EQ(c.CurrentTime, 0);
  EXPECT_FALSE(c.IsEntityActive);
  EXPECT_EQ(c.CurrentCooldownTime, -5) << "Clear leaves the cooldown";
}

TEST(Vector3ExtensionTest, NormalsAndPerpendiculars) {
  using V = engine::Vector3;
  using Base::Tools::Vector3Extension;
  EXPECT_EQ(Vector3Extension::GetNormal(V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)), V(0, 0, 1));
  // Three points on one line span no plane, so the result is zero rather than a division by zero
  // length.
  EXPECT_EQ(Vector3Extension::GetNormal(V(0, 0, 0), V(1, 1, 1), V(2, 2, 2)), V(0, 0, 0));
  EXPECT_EQ(Vector3Extension::GetPerpendicular(V(0, 0, 1)), V(0, -1, 0));
  EXPECT_EQ(Vector3Extension::GetPerpendicular(V(5, 0, 0)), V(0, 0, 0));
}

TEST(LayerMaskHelperTest, OneBitPerLayer) {
  EXPECT_EQ(LayerMaskHelper::ID(LayerEnum::Enemy), 256);
  // 256 is bit 8 and 128 is bit 7, so together they make 384.
  EXPECT_EQ(LayerMaskHelper::ID(LayerEnum::Obstacle) | LayerMaskHelper::ID(LayerEnum::Enemy), 384);
}

}  // namespace
