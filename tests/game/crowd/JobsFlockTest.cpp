// The job flock: the parallel step gives the same flock whatever the number
// of threads, the neighbour grid finds exactly the all-pairs neighbours, and
// one unit's step follows the rules at their edges (no neighbours, a
// neighbour behind, a velocity that cancels out, the world origin).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "CrowdFixture.h"
#include "engine/core/JobSystem.h"
#include "game/crowd/FlockNeighbourGrid.h"
#include "game/crowd/JobsFlock.h"
#include "game/crowd/JobsFlockUnit.h"
#include "game/crowd/MoveJob.h"

namespace {

using engine::Vector3;

// Flocks here are stepped by hand. Two made with the same size and seed start out identical, which
// the comparison of thread counts rests on.
class JobsFlockTest : public test::CrowdFixture {
 protected:
  // The thread count is set for the whole job system and would outlast the test that changed it.
  void TearDown() override { engine::JobSystem::SetThreadCount(0); }

  JobsFlock* MakeFlock(int size, uint64_t seed) {
    auto* go = engine::GameObject::Create("Flock");
    go->GetTransform()->SetPosition({4, 0, -2});
    auto* flock = go->AddComponent<JobsFlock>();
    flock->flockUnitPrefab = MakeTemplate<JobsFlockUnit>();
    flock->flockSize = size;
    flock->spawnBounds = {6, 0, 6};
    flock->SetEnabled(false);  // stepped by hand below
    // Seeded right before Start, whose random draws place the units, so nothing drawn earlier can
    // shift the layout.
    engine::Random::InitState(seed);
    flock->Start();
    return flock;
  }
};

TEST_F(JobsFlockTest, OneThreadAndEightGiveTheSameFlockBitForBit) {
  JobsFlock* single = MakeFlock(300, 5);
  JobsFlock* many = MakeFlock(300, 5);
  // A unit sits steps 100 to 149 out, and stays where it is meanwhile.
  Vector3 sittingAt;
  for (int step = 0; step < 300; ++step) {
    for (JobsFlock* flock : {single, many}) {
      if (step == 100 || step == 150) flock->allUnits()[3]->GetGameObject()->SetActive(step == 150);
    }
    // Taken before step 100 runs and compared before step 149 runs, so 49 steps without the unit
    // lie between.
    if (step == 100) sittingAt = many->allUnits()[3]->myTransform()->GetPosition();
    if (step == 149) {
      ASSERT_EQ(many->allUnits()[3]->myTransform()->GetPosition(), sittingAt);
    }
    engine::JobSystem::SetThreadCount(1);
    single->Step(1.0f / 60);
    engine::JobSystem::SetThreadCount(8);
    many->Step(1.0f / 60);
  }
  ASSERT_EQ(single->allUnits().size(), 300u);
  int moved = 0;
  for (size_t i = 0; i < single->allUnits().size(); ++i) {
    const Vector3 a = single->allUnits()[i]->myTransform()->GetPosition();
    const Vector3 b = many->allUnits()[i]->myTransform()->GetPosition();
    // Comparing bytes is stricter than ==, which would take 0 and -0 for equal.
    ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "unit " << i;
    ASSERT_EQ(single->allUnits()[i]->speed(), many->allUnits()[i]->speed()) << "unit " << i;
    moved += glm::length(a - Vector3(4, 0, -2)) > 0.5f;
  }
  EXPECT_GT(moved, 0);
}

TEST_F(JobsFlockTest, SpawnsInsideTheBoundsAroundTheFlockWithWholeDegreeTurnsAndSpeedsInRange) {
  JobsFlock* flock = MakeFlock(200, 9);
  ASSERT_EQ(flock->allUnits().size(), 200u);
  for (const auto& unit : flock->allUnits()) {
    const Vector3 p = unit->myTransform()->GetPosition() - Vector3(4, 0, -2);
    // With bounds of 6 on X and Z the units must lie in a circle of radius 6: an offset of (3, 0,
    // 3) gives 9/36 + 9/36 = 0.5 and is inside. The small excess over 1 allows for rounding.
    EXPECT_LE(p.x * p.x / 36 + p.z * p.z / 36, 1.0001f);
    EXPECT_EQ(p.y, 0);
    const float yaw = engine::ToEulerDegrees(unit->myTransform()->GetRotation()).y;
    EXPECT_NEAR(yaw, std::round(yaw), 2e-3f);
    EXPECT_GE(unit->speed(), flock->minSpeed());
    EXPECT_LE(unit->speed(), flock->maxSpeed());
    EXPECT_EQ(unit->assignedFlock, flock);
  }
}

// The grid's candidates, cut to the radius, against testing every pair.
TEST(FlockNeighbourGridTest, FindsTheSameNeighbourSetsAsAllPairs) {
  struct Layout {
    const char* name;
    std::vector<Vector3> positions;
    float radius;
  };
  std::vector<Layout> layouts;
  {
    engine::Random::InitState(3);
    Layout scattered{"scattered", {}, 2.5f};
    for (int i = 0; i < 600; ++i) scattered.positions.push_back(engine::Random::InsideUnitSphere() * 30.0f);
    layouts.push_back(scattered);
    Layout crowded{"crowded, with units on the same spot", {}, 3};
    for (int i = 0; i < 300; ++i) crowded.positions.push_back(engine::Random::InsideUnitSphere() * 2.0f);
    // Three units now share one spot; at distance 0 the lower limit in near keeps them from being
    // each other's neighbours.
    crowded.positions.push_back(crowded.positions[0]);
    crowded.positions.push_back(crowded.positions[0]);
    layouts.push_back(crowded);
    Layout stray{"a far stray widens the cells", scattered.positions, 2.5f};
    stray.positions.push_back({1e6f, 0, -1e6f});
    layouts.push_back(stray);
  }
  // Exactly one radius apart along each axis and the diagonal: on the cell edges.
  layouts.push_back({"on the cell edges", {{0, 0, 0}, {2, 0, 0}, {0, 0, 2}, {-2, 0, 0}, {2, 0, 2}, {4, 0, 4}}, 2});
  // Unit 0 has two neighbours here: the squared distances are 2.25 to unit 1 and 3 to unit 3, both
  // below 4, while unit 2 straight above it is at 25. The grid may offer unit 2; the distance test
  // has to remove it.
  layouts.push_back({"tall: heights left to the distance", {{0, 0, 0}, {0, 1.5f, 0}, {0, 5, 0}, {1, -1, 1}}, 2});
  layouts.push_back({"one unit", {{7, 7, 7}}, 1});

  for (const Layout& layout : layouts) {
    FlockNeighbourGrid grid;
    grid.Build(layout.positions, layout.radius);
    const float radiusSq = layout.radius * layout.radius;
    const int n = static_cast<int>(layout.positions.size());
    for (int i = 0; i < n; ++i) {
      // The lower limit drops the unit itself and anyone on its spot; the upper one is strict, so
      // a unit exactly one radius away is no neighbour.
      auto near = [&](int m) {
        const Vector3 d = layout.positions[m] - layout.positions[i];
        const float dSq = glm::dot(d, d);
        return dSq >= 1e-10f && dSq < radiusSq;
      };
      std::vector<int> expected, found;
      for (int m = 0; m < n; ++m) {
        if (near(m)) expected.push_back(m);
      }
      grid.ForEachCandidate(layout.positions[i], [&](int m, const Vector3& at) {
        EXPECT_EQ(at, layout.positions[m]);
        if (near(m)) found.push_back(m);
      });
      // Candidates come in the grid's order, the expected ones in rising index. Sorting keeps
      // duplicates, so a unit offered twice would still fail.
      std::sort(found.begin(), found.end());
      ASSERT_EQ(found, expected) << layout.name << ", unit " << i;
    }
  }
  // No radius: nobody is anybody's neighbour.
  FlockNeighbourGrid empty;
  const std::vector<Vector3> two{{0, 0, 0}, {0.5f, 0, 0}};
  empty.Build(two, 0);
  int visited = 0;
  empty.ForEachCandidate(two[0], [&](int, const Vector3&) { ++visited; });
  EXPECT_EQ(visited, 0);
}

// Units left out are in no cell; the rest, laid out in the grid's order,
// make the grid that names them by place.
TEST(FlockNeighbourGridTest, LeavesOutUnitsAndNamesTheRestByPlace) {
  engine::Random::InitState(4);
  std::vector<Vector3> positions;
  std::vector<unsigned char> included;
  for (int i = 0; i < 3000; ++i) {
    positions.push_back(engine::Random::InsideUnitSphere() * 40.0f);
    // Every seventh unit from 3 on is left out, 429 of the 3000, leaving 2571.
    included.push_back(i % 7 != 3);
  }
  // Size 0 leaves no candidates to compare, but order and places must still be right.
  for (float cellSize : {2.5f, 0.0f}) {
    FlockNeighbourGrid grid;
    grid.Build(positions, cellSize, included);
    const auto order = grid.Order();
    const auto places = grid.Places();
    ASSERT_EQ(grid.Count(), static_cast<int>(std::count(included.begin(), included.end(), 1)));
    for (int i = 0; i < static_cast<int>(positions.size()); ++i) {
      if (!included[i]) {
        ASSERT_EQ(places[i], -1) << i;
      } else {
        // Order maps place to unit and Places maps unit to place, so one must undo the other.
        ASSERT_EQ(order[places[i]], i);
        ASSERT_EQ(grid.SortedPositions()[places[i]], positions[i]);
      }
    }
    // An index into this copy is a unit's place, so a grid built on it names units the way the
    // first one does after NameByPlace.
    std::vector<Vector3> laidOut(grid.SortedPositions().begin(), grid.SortedPositions().end());
    FlockNeighbourGrid byPlace;
    byPlace.Build(laidOut, cellSize);
    grid.NameByPlace();
    for (int k = 0; k < grid.Count(); k += 37) {
      std::vector<std::pair<int, Vector3>> named, rebuilt;
      grid.ForEachCandidate(laidOut[k], [&](int m, const Vector3& at) { named.emplace_back(m, at); });
      byPlace.ForEachCandidate(laidOut[k], [&](int m, const Vector3& at) { rebuilt.emplace_back(m, at); });
      // Compared unsorted: both grids must visit the same units in the same order.
      ASSERT_EQ(named, rebuilt) << "cell size " << cellSize << ", place " << k;
      if (cellSize > 0) {
        ASSERT_FALSE(named.empty());
      }
    }
  }
}

// One MoveJob over hand-made arrays.
struct Snapshot {
  // The job writes its results into the next arrays held here, so the snapshot must outlive the
  // job, and units must be added before Job is called.
  std::vector<Vector3> velocities, forwards, positions;
  std::vector<float> speeds;
  std::vector<Vector3> nextVelocities, nextForwards, nextPositions;
  std::vector<float> nextSpeeds;

  void Add(Vector3 position, Vector3 forward, float speed) {
    positions.push_back(position);
    forwards.push_back(forward);
    velocities.push_back(Vector3(0));
    speeds.push_back(speed);
  }
  MoveJob Job() {
    const size_t n = positions.size();
    nextVelocities.assign(n, Vector3(0));
    nextForwards.assign(n, Vector3(0));
    nextPositions.assign(n, Vector3(0));
    nextSpeeds.assign(n, 0);
    MoveJob job;
    job.unitCurrentVelocities = velocities;
    job.unitForwardDirections = forwards;
    job.unitPositions = positions;
    job.allUnitsSpeeds = speeds;
    job.nextCurrentVelocities = nextVelocities;
    job.nextForwardDirections = nextForwards;
    job.nextPositions = nextPositions;
    job.nextSpeeds = nextSpeeds;
    job.flockPosition = Vector3(10, 0, 10);
    // The distances nest, so a neighbour 0.5 away, as the tests below use, is within avoidance,
    // alignment and cohesion at once.
    job.cohesionDistance = 3;
    job.avoidanceDistance = 1;
    job.aligementDistance = 2;
    job.boundsDistance = 20;
    job.cohesionWeight = 1;
    job.avoidanceWeight = 2;
    job.aligementWeight = 1;
    job.boundsWeight = 1;
    job.fovAngle = 90;
    job.minSpeed = 1;
    job.maxSpeed = 4;
    job.smoothDamp = 0.5f;
    job.deltaTime = 0.1f;
    return job;
  }
};

TEST(MoveJobTest, ALoneUnitKeepsItsSpeedAndHeadingUntilItIsFarOut) {
  struct Case {
    Vector3 position;
    bool pulledBack;
  };
  // The flock stands at (10, 0, 10), bounds 20: the pull starts at 18.
  const Case cases[] = {{{10, 0, 10}, false}, {{10, 0, 27.9f}, false}, {{10, 0, 28.1f}, true}, {{10, 0, -9}, true}};
  for (const Case& c : cases) {
    Snapshot s;
    s.Add(c.position, {1, 0, 0}, 2.5f);
    MoveJob job = s.Job();
    // Prepare comes after the last change to the job's fields and before Execute, an order the
    // other tests keep as well.
    job.Prepare();
    job.Execute(0);
    // With no neighbours to average, the unit keeps its own speed; 2.5 also lies within the limits
    // of 1 and 4.
    EXPECT_EQ(s.nextSpeeds[0], 2.5f);
    if (c.pulledBack) {
      const Vector3 home = glm::normalize(Vector3(10, 0, 10) - c.position);
      // The start heading along X is at right angles to the way home, so a positive dot product
      // can only come from the pull.
      EXPECT_GT(glm::dot(s.nextForwards[0], home), 0) << c.position.z;
      EXPECT_NE(s.nextForwards[0], Vector3(1, 0, 0));
    } else {
      EXPECT_NEAR(glm::distance(s.nextForwards[0], Vector3(1, 0, 0)), 0, 1e-6f) << c.position.z;
      EXPECT_NEAR(glm::distance(s.nextPositions[0], c.position + Vector3(0.25f, 0, 0)), 0, 1e-5f);
    }
  }
}

TEST(MoveJobTest, ANeighbourBehindCountsOnlyForTheSpeed) {
  // Behind, within every radius, its heading crosswise: it turns nothing.
  Snapshot alone, watched;
  alone.Add({10, 0, 10}, {0, 0, 1}, 2);
  watched.Add({10, 0, 10}, {0, 0, 1}, 2);
  watched.Add({10, 0, 9.5f}, {1, 0, 0}, 3);
  MoveJob a = alone.Job();
  MoveJob w = watched.Job();
  // The neighbour is straight behind, at 180 degrees, so it stays out of view even with the angle
  // widened to 170.
  a.fovAngle = w.fovAngle = 170;
  a.Prepare();
  a.Execute(0);
  w.Prepare();
  w.Execute(0);
  EXPECT_EQ(watched.nextForwards[0], alone.nextForwards[0]);
  EXPECT_EQ(watched.nextVelocities[0], alone.nextVelocities[0]);
  // The unit's own speed of 2 is not part of the mean: with it the result would be 2.5.
  EXPECT_EQ(watched.nextSpeeds[0], 3);  // the mean speed of its cohesion neighbours
  // In front it would pull.
  Snapshot ahead;
  ahead.Add({10, 0, 10}, {0, 0, 1}, 2);
  ahead.Add({10, 0, 10.5f}, {1, 0, 0}, 3);
  MoveJob h = ahead.Job();
  h.Prepare();
  h.Execute(0);
  EXPECT_NE(ahead.nextForwards[0], alone.nextForwards[0]);
}

TEST(MoveJobTest, AVelocityThatCancelsOutMovesAlongTheForwardAtUnitSpeed) {
  Snapshot s;
  s.Add({10, 0, 10}, {0, 0, 1}, 0);
  MoveJob job = s.Job();
  // With speed and both limits at 0 the wanted velocity has no length to take a direction from;
  // the forward stands in at speed 1, so a step of 0.1 moves the unit from z = 10 to 10.1.
  job.minSpeed = job.maxSpeed = 0;
  job.Prepare();
  job.Execute(0);
  EXPECT_NEAR(glm::distance(s.nextPositions[0], Vector3(10, 0, 10.1f)), 0, 1e-6f);
  EXPECT_EQ(s.nextForwards[0], Vector3(0, 0, 1));
}

TEST(MoveJobTest, ANeighbourAtTheWorldOriginIsLeftOutOfTheMeans) {
  // Unit 0 stands near the origin looking at it; unit 1 stands on it.
  Snapshot s;
  s.Add({0, 0, -0.5f}, {0, 0, 1}, 2);
  // Half a unit straight ahead, this neighbour is in view and within every radius, so only its
  // position of zero keeps it from steering unit 0.
  s.Add({0, 0, 0}, {1, 0, 0}, 4);
  Snapshot alone;
  alone.Add({0, 0, -0.5f}, {0, 0, 1}, 2);
  MoveJob job = s.Job();
  MoveJob solo = alone.Job();
  job.flockPosition = solo.flockPosition = Vector3(0);
  job.Prepare();
  job.Execute(0);
  solo.Prepare();
  solo.Execute(0);
  EXPECT_EQ(s.nextForwards[0], alone.nextForwards[0]);
  EXPECT_EQ(s.nextSpeeds[0], 4);  // its speed still counts
}

}  // namespace
