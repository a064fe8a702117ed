// Where enemies appear: on the navigation mesh just beyond the screen's
// border, and 2 units in front of the hero when no border point will do.

#include <gtest/gtest.h>

#include "ArenaFixture.h"
#include "engine/core/Random.h"

namespace {

using test::Json;
using test::Vector3;

class ArenaSpawnPositionTest : public test::ArenaFixture {
 protected:
  void SetUp() override {
    engine::Random::InitState(11);
    StartArena(Arena());
  }
};

TEST_F(ArenaSpawnPositionTest, EnemiesAppearOnTheMeshJustBeyondTheScreen) {
  int left = 0, right = 0, below = 0, above = 0;
  for (int i = 0; i < 200; ++i) {
    const Vector3 p = arena->GetRandomPositionOutsideScreen(100);
    EXPECT_TRUE(OffScreen(p)) << p.x << ", " << p.z;
    const auto onMesh = engine::NavMesh::SamplePosition(p, 0.05f);
    ASSERT_TRUE(onMesh.has_value());
    // Close to the border: the view spans about 37 x 20 units of ground.
    EXPECT_LT(std::abs(p.x), 30.0f);
    EXPECT_LT(p.z, 25.0f);
    EXPECT_GT(p.z, -15.0f);
    const Vector3 s = camera->WorldToScreenPoint(p);
    left += s.x < 0;
    right += s.x > engine::Screen::Width();
    below += s.y < 0;
    above += s.y > engine::Screen::Height();
  }
  EXPECT_GT(left, 10);
  EXPECT_GT(right, 10);
  EXPECT_GT(below, 10);
  EXPECT_GT(above, 10);
}

TEST_F(ArenaSpawnPositionTest, BlockedDirectionsAreSkippedAndTheRingClosesIn) {
  // Ground only from x = 14 rightwards, which the far part of the screen's
  // right border crosses: every enemy appears there.
  ground->GetTransform()->SetPosition(Vector3(40, -0.5f, 0));
  ground->GetComponent<engine::BoxCollider>()->SetSize(Vector3(52, 1, 120));
  ASSERT_TRUE(navMesh.Build());
  for (int i = 0; i < 50; ++i) {
    const Vector3 p = arena->GetRandomPositionOutsideScreen(100);
    EXPECT_GT(p.x, 14.0f);
    EXPECT_TRUE(OffScreen(p));
  }
  // An offset that puts the whole ring above the horizon still ends up at
  // the border: the ring moves in 100 pixels at a time.
  const Vector3 far = arena->GetRandomPositionOutsideScreen(2000);
  EXPECT_TRUE(OffScreen(far));
  EXPECT_GT(far.x, 14.0f);
}

TEST_F(ArenaSpawnPositionTest, WithNoGroundBeyondTheScreenEnemiesComeTwoUnitsAheadOfTheHero) {
  hero->GetTransform()->SetPosition(Vector3(1, 0, 3));
  // An island that the screen shows whole, then no mesh at all.
  ground->GetComponent<engine::BoxCollider>()->SetSize(Vector3(6, 1, 6));
  ASSERT_TRUE(navMesh.Build());
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < 5; ++i) {
      const Vector3 p = arena->GetRandomPositionOutsideScreen(300);
      EXPECT_FLOAT_EQ(p.x, 1);
      EXPECT_FLOAT_EQ(p.z, 5);
    }
    navMesh.Clear();
  }
  Enemy* enemy = arena->SpawnEnemy();
  ASSERT_TRUE(enemy);
  EXPECT_NEAR(enemy->GetTransform()->GetPosition().z, 5, 1e-4);
}

TEST_F(ArenaSpawnPositionTest, PositionsInACircleKeepTheirDistance) {
  for (int i = 0; i < 100; ++i) {
    const Vector3 outside = ArenaController::GetRandomPositionInCircle(10, false);
    const Vector3 inside = ArenaController::GetRandomPositionInCircle(10, true);
    EXPECT_EQ(outside.z, 0);
    EXPECT_GE(glm::length(outside), 10 - 1e-4f);
    EXPECT_LE(glm::length(outside), 15 + 1e-4f);
    EXPECT_GE(glm::length(inside), 5 - 1e-4f);
    EXPECT_LE(glm::length(inside), 10 + 1e-4f);
  }
}

}  // namespace
