// The main-thread flock: units step in spawn order and see where earlier
// units moved this frame; the obstacle rule escapes by the first clear
// candidate direction, or the one that reaches farthest when none is clear.

#include <gtest/gtest.h>

#include "CrowdFixture.h"
#include "engine/physics/BoxCollider.h"
#include "game/crowd/SFlock.h"
#include "game/crowd/SFlockUnit.h"

namespace {

using engine::Vector3;

constexpr int kObstacleLayer = 7;

class SFlockTest : public test::CrowdFixture {
 protected:
  SFlock* MakeFlock(const engine::Json& fields) {
    auto* go = engine::GameObject::Create("Flock");
    flock = go->AddComponent<SFlock>();
    SetFields(*flock, fields);
    return flock;
  }
  SFlockUnit* AddUnit(Vector3 at, Vector3 forward, float speed) {
    auto* unit = Place("Unit", at, forward)->AddComponent<SFlockUnit>();
    unit->AssignFlock(flock);
    unit->InitializeSpeed(speed);
    unit->obstacleMask = 1u << kObstacleLayer;
    auto units = flock->allUnits();
    units.emplace_back(unit);
    flock->allUnits(units);
    return unit;
  }
  void Wall(Vector3 at, Vector3 size) {
    auto* wall = Place("Wall", at, {0, 0, 1}, kObstacleLayer)->AddComponent<engine::BoxCollider>();
    wall->SetSize(size);
  }
  // The world direction of the first candidate whose ray is clear, as the unit stands now.
  Vector3 FirstClear(SFlockUnit* unit) {
    for (const Vector3& local : unit->directionsToCheckWhenAvoidingObstacles) {
      const Vector3 d = unit->GetTransform()->TransformDirection(glm::normalize(local));
      if (physics.RaycastAll(unit->GetTransform()->GetPosition(), d, flock->obstacleDistance(),
                             1u << kObstacleLayer).empty())
        return d;
    }
    return Vector3(0);
  }

  SFlock* flock = nullptr;
};

TEST_F(SFlockTest, SpawnsItsUnitsAroundItselfWithTheirSpeedsAndFlock) {
  MakeFlock({{"flockSize", 30}, {"spawnBounds", {3, 1, 2}}, {"_minSpeed", 2}, {"_maxSpeed", 3}});
  flock->flockUnitPrefab = MakeTemplate<SFlockUnit>();
  flock->GetTransform()->SetPosition({5, 0, 5});
  Step();
  ASSERT_EQ(flock->allUnits().size(), 30u);
  for (const auto& unit : flock->allUnits()) {
    EXPECT_EQ(unit->assignedFlock, flock);
    EXPECT_GE(unit->speed, 2);
    EXPECT_LE(unit->speed, 3);
    const Vector3 p = unit->GetTransform()->GetPosition() - Vector3(5, 0, 5);
    // Spawned inside the scaled sphere, then one frame of at most 3 units/s.
    EXPECT_LE(glm::length(p / Vector3(3, 1, 2)), 1.0f + 3.0f / 60 / 1.0f);
  }
}

TEST_F(SFlockTest, AUnitSeesWhereTheUnitsBeforeItMovedThisFrame) {
  MakeFlock({{"_minSpeed", 1}, {"_maxSpeed", 1}, {"_cohesionDistance", 3}, {"_avoidanceDistance", 0.5},
             {"_aligementDistance", 1}, {"_boundsDistance", 50}});
  SFlockUnit* first = AddUnit({0, 0, 0}, {1, 0, 0}, 1);
  SFlockUnit* second = AddUnit({3.05f, 0, 0}, {0, 0, 1}, 1);
  Step(1, 0.1f);
  // The first moved 0.1 towards the second before the second looked.
  EXPECT_NEAR(first->GetTransform()->GetPosition().x, 0.1f, 1e-4f);
  EXPECT_TRUE(first->cohesionNeighbours.empty());
  ASSERT_EQ(second->cohesionNeighbours.size(), 1u);
  EXPECT_EQ(second->cohesionNeighbours[0], first);
}

TEST_F(SFlockTest, ALoneUnitKeepsItsSpeedAndHeading) {
  MakeFlock({{"_minSpeed", 1}, {"_maxSpeed", 5}, {"_boundsDistance", 50}});
  SFlockUnit* unit = AddUnit({2, 0, 0}, {0, 0, 1}, 4);
  Step(10, 0.05f);
  EXPECT_EQ(unit->speed, 4);
  EXPECT_NEAR(glm::distance(unit->GetTransform()->GetPosition(), Vector3(2, 0, 2)), 0, 1e-4f);
  EXPECT_NEAR(glm::distance(unit->GetTransform()->Forward(), Vector3(0, 0, 1)), 0, 1e-5f);
}

TEST_F(SFlockTest, WhileBlockedEveryStepTakesTheFirstClearCandidateAndClearsItOnceTheWayIsFree) {
  MakeFlock({{"_minSpeed", 1}, {"_maxSpeed", 1}, {"_obstacleDistance", 2}, {"_obstacleWeight", 10},
             {"_boundsDistance", 100}});
  SFlockUnit* unit = AddUnit({0, 0, 0}, {0, 0, 1}, 1);
  unit->directionsToCheckWhenAvoidingObstacles = {{0, 0, 1}, {0, 0, 2} /* ahead again */, {1, 0, 0.2f},
                                                  {-1, 0, 0}};
  Wall({0, 0, 1.5f}, {3, 2, 0.5f});
  Step(1, 0.02f);
  for (int step = 0; step < 5; ++step) {
    const Vector3 expected = FirstClear(unit);
    ASSERT_NE(expected, Vector3(0));
    Step(1, 0.02f);
    EXPECT_NEAR(glm::distance(unit->currentObstacleAvoidanceVector, expected), 0, 1e-5f) << "step " << step;
  }
  EXPECT_GT(unit->GetTransform()->Forward().x, 0);  // it turns towards the escape
  // Far from the wall the way ahead is clear again.
  unit->GetTransform()->SetPosition({20, 0, 0});
  Step(1, 0.02f);
  EXPECT_EQ(unit->currentObstacleAvoidanceVector, Vector3(0));
}

TEST_F(SFlockTest, WhenEveryCandidateIsBlockedItTurnsToTheOneThatReachesFarthestWithoutKeepingIt) {
  MakeFlock({{"_minSpeed", 1}, {"_maxSpeed", 1}, {"_obstacleDistance", 3}, {"_obstacleWeight", 10},
             {"_boundsDistance", 100}, {"_aligementWeight", 0}});
  SFlockUnit* unit = AddUnit({0, 0, 0}, {0, 0, 1}, 1);
  unit->directionsToCheckWhenAvoidingObstacles = {{-1, 0, 0}, {1, 0, 0}};
  Wall({0, 0, 1}, {6, 2, 0.2f});    // ahead
  Wall({-1, 0, 0}, {0.2f, 2, 6});   // close on the left
  Wall({2.5f, 0, 0}, {0.2f, 2, 6});  // farther on the right
  Step(1, 0.02f);
  EXPECT_EQ(unit->currentObstacleAvoidanceVector, Vector3(0));
  EXPECT_GT(unit->GetTransform()->Forward().x, 0.01f);
}

}  // namespace
