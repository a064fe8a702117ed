// Building the navigation mesh from a level's ground and obstacle colliders,
// and SamplePosition: the nearest mesh point, or none.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "NavigationFixture.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"

namespace {

using engine::Vector3;

class NavMeshTest : public test::NavigationFixture {};

struct SampleCase {
  const char* name;
  Vector3 point;
  float maxDistance;
  bool found;
  // Left empty in the cases that expect no hit, where the test returns before reading it.
  Vector3 expected;  // where the nearest point lies (when found)
};

class SamplePositionTest : public NavMeshTest, public ::testing::WithParamInterface<SampleCase> {};

TEST_P(SamplePositionTest, FindsTheNearestMeshPointOrReportsNone) {
  Arena();
  ASSERT_TRUE(navMesh.Build());
  const SampleCase& c = GetParam();
  const auto hit = engine::NavMesh::SamplePosition(c.point, c.maxDistance);
  // An assert rather than an expect, because the lines below dereference the hit.
  ASSERT_EQ(hit.has_value(), c.found);
  if (!c.found) return;
  // The mesh keeps the agent radius (0.5) from the wall and the ground's
  // edge, to within a cell (0.25).
  EXPECT_NEAR(hit->x, c.expected.x, 0.3f);
  EXPECT_NEAR(hit->z, c.expected.z, 0.3f);
  EXPECT_NEAR(hit->y, 0.0f, 0.11f) << "on the ground's top";
  EXPECT_LE(glm::length(*hit - c.point), c.maxDistance + 1e-3f);
}

// The wall's side is at x = 0.5, so with the radius the mesh starts near 1.0: out of reach from x
// = 0 with 0.5, but within 2 from 0.2. That start is off centre so that one side is clearly
// nearer. The ground ends at 15 and the mesh near 14.5, which is 2.5 from x = 17: too far for 1,
// near enough for 3.
INSTANTIATE_TEST_SUITE_P(
    Points, SamplePositionTest,
    ::testing::Values(SampleCase{"OnOpenGround", Vector3(5, 0, 5), 0.5f, true, Vector3(5, 0, 5)},
                      SampleCase{"AboveTheGround", Vector3(5, 0.8f, -5), 1.0f, true, Vector3(5, 0, -5)},
                      SampleCase{"InsideTheWall", Vector3(0, 0, 2), 0.5f, false, {}},
                      SampleCase{"InsideTheWallReachingOut", Vector3(0.2f, 0, 2), 2.0f, true, Vector3(1.1f, 0, 2)},
                      SampleCase{"BeyondTheEdge", Vector3(17, 0, 0), 1.0f, false, {}},
                      SampleCase{"BeyondTheEdgeReachingIn", Vector3(17, 0, 0), 3.0f, true, Vector3(14.3f, 0, 0)},
                      SampleCase{"FarBelow", Vector3(5, -10, 5), 2.0f, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavMeshTest, OnlyStaticSolidCollidersOnTheObstacleLayersBlock) {
  Arena();
  // A crate on another layer, a moving body and a trigger: none of them blocks.
  Box("Crate", Vector3(6, 1, 6), Vector3(2, 2, 2), 0);
  // On the obstacle layer like the wall, so only its Rigidbody can keep it from blocking.
  auto* rock = Box("Rolling", Vector3(-6, 1, 6), Vector3(2, 2, 2), test::kObstacleLayer);
  rock->AddComponent<engine::Rigidbody>();
  auto* zone = Box("Zone", Vector3(-6, 1, -6), Vector3(2, 2, 2), test::kObstacleLayer);
  zone->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
  ASSERT_TRUE(navMesh.Build());
  // Each point is under a box's centre. Had the box blocked, the nearest mesh would be about 1 +
  // 0.5 = 1.5 away, far past the reach of 0.2.
  for (Vector3 p : {Vector3(6, 0, 6), Vector3(-6, 0, 6), Vector3(-6, 0, -6)}) {
    EXPECT_TRUE(engine::NavMesh::SamplePosition(p, 0.2f).has_value()) << p.x << ", " << p.z;
  }
  // The counterpart from the same build: with the same short reach a real obstacle does leave a
  // hole.
  EXPECT_FALSE(engine::NavMesh::SamplePosition(Vector3(0, 0, 0), 0.2f).has_value()) << "the wall blocks";
}

TEST_F(NavMeshTest, BuildsWhenItsSceneIsActivatedAndReportsWhatIsMissing) {
  engine::LogCapture log;
  // No ground exists yet, so there is no surface to build from, and even a reach of 100 must find
  // nothing afterwards.
  EXPECT_FALSE(navMesh.Build());
  EXPECT_TRUE(log.Contains("NavMeshSurface")) << "says what is missing";
  EXPECT_FALSE(engine::NavMesh::SamplePosition(Vector3(0), 100).has_value());

  Arena();
  const int before = navMesh.Generation();
  // Calls the scene hook itself instead of Build, so the rise in generation shows that activation
  // alone builds the mesh.
  navMesh.OnSceneActivated(*scene);
  EXPECT_TRUE(navMesh.IsBuilt());
  EXPECT_GT(navMesh.Generation(), before);
  EXPECT_GT(navMesh.PolygonCount(), 0);

  // A grid far too fine for the ground is refused with the reason, and the
  // old mesh is not kept for a level it no longer matches.
  scene->GetRootGameObjects().front()->GetComponent<engine::NavMeshSurface>()->Settings().cellSize = 0.001f;
  EXPECT_FALSE(navMesh.Build());
  EXPECT_TRUE(log.Contains("cellSize"));
  EXPECT_FALSE(navMesh.IsBuilt());
}

TEST_F(NavMeshTest, GroundFromContentReportsBadSettingsAndStillBuilds) {
  const auto root = std::filesystem::temp_directory_path() /
                    ("hf_navigation_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(root / "templates");
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before it is loaded. Layer mask 128 is 1 << 7, the fixture's obstacle layer.
  std::ofstream(root / "templates/ground.json") << R"({"$type": "Template", "root": {"name": "Ground",
    "position": [0, -0.5, 0], "components": [
      {"$type": "BoxCollider", "size": [30, 1, 30]},
      {"$type": "NavMeshSurface", "obstacleLayers": 128,
       "settings": {"agentRadius": 0.5, "cellSize": 0.01, "tileSize": 8}}]}})";
  {
    engine::AssetDatabase db;
    db.SetRoots({root.string()});
    engine::LoadReport report;
    auto ground = db.Load<engine::Template>("templates/ground.json", report);
    // Both bad settings are reported, yet the template must still load.
    ASSERT_TRUE(ground);
    EXPECT_TRUE(report.Contains("templates/ground.json"));
    EXPECT_TRUE(report.Contains("settings.cellSize")) << "below its minimum";
    EXPECT_TRUE(report.Contains("settings.tileSize")) << "unknown key";
    engine::Instantiate(ground->Root());
    EXPECT_TRUE(navMesh.Build()) << "the clamped cell size still builds";
    // The 0.01 from the file is raised to the minimum of 0.05, which gives 30 / 0.05 = 600 cells a
    // side.
    EXPECT_FLOAT_EQ(navMesh.Settings().cellSize, 0.05f);
    db.Clear();
  }
  // Runs after the block, when the database that reads from this folder is gone.
  std::filesystem::remove_all(root);
}

}  // namespace
