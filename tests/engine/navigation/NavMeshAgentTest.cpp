// Agents on the mesh: reaching a target around an obstacle (moving their
// transform, or driving a Rigidbody), path corners and remaining distance,
// chasing, warping, stopping and resuming, knockback, and a rebuilt mesh.

#include <gtest/gtest.h>

#include "NavigationFixture.h"

namespace {

using engine::Vector3;

// Distance on the ground plane; y is dropped, so a small height offset of the mesh does not count
// and height is checked on its own where it matters.
float Flat(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

class NavMeshAgentTest : public test::NavigationFixture {
 protected:
  // The order matters: the build reads the ground and wall that exist at that moment, and without
  // a surface it fails. Tests add their agents afterwards.
  void SetUp() override {
    Arena();
    ASSERT_TRUE(navMesh.Build());
  }
};

// The parameter says whether the agent gets a Rigidbody and capsule, so both ways of moving must
// pass the same test.
class AgentKinds : public NavMeshAgentTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AgentKinds, ReachesATargetAroundTheWall) {
  const bool withBody = GetParam();
  auto* agent = Agent(Vector3(-5, 0, 0), withBody);
  Step(1, 0.02f);
  ASSERT_TRUE(agent->IsOnNavMesh());
  const Vector3 goal(5, 0, 0);
  ASSERT_TRUE(agent->SetDestination(goal));

  const auto corners = agent->GetPathCorners();
  ASSERT_GE(corners.size(), 4u) << "start, round the wall's end, back, goal";
  EXPECT_NEAR(Flat(corners.front(), Vector3(-5, 0, 0)), 0.0f, 0.01f);
  EXPECT_LT(Flat(corners.back(), goal), 0.05f);
  // The start lies level with the wall's middle, so both ends are equally near; abs accepts either
  // way round.
  EXPECT_GT(std::abs(corners[1].z), 8.0f) << "the first corner is past the wall's end";
  const float planned = agent->GetRemainingDistance();
  // Even touching the bare wall corners at x = -0.5 and 0.5, z = 8, the way is 9.18 + 1 + 9.18 =
  // 19.36, so a shorter plan would cut through.
  EXPECT_GT(planned, 19.0f) << "around the wall, not through it (10 straight)";

  bool crossedWall = false;
  // At most 600 steps of 0.02 s, 12 seconds; an agent that gets stuck ends the loop and fails the
  // distance check below.
  for (int i = 0; i < 600 && Flat(agent->GetTransform()->GetPosition(), goal) > 0.02f; ++i) {
    Step(1, 0.02f);
    const Vector3 p = agent->GetTransform()->GetPosition();
    // Checked after each step, since the end position alone would not show a shortcut. The bounds
    // are the wall's own footprint, tested against the agent's centre.
    crossedWall |= std::abs(p.x) < 0.5f && std::abs(p.z) < 8.0f;
  }
  const Vector3 end = agent->GetTransform()->GetPosition();
  EXPECT_LT(Flat(end, goal), 0.05f);
  EXPECT_NEAR(end.y, 0.0f, 0.11f);
  EXPECT_FALSE(crossedWall);
  EXPECT_LT(agent->GetRemainingDistance(), 0.05f);
  // The loop may end while the agent is still rolling in, so it gets 0.2 s more to come to rest.
  Step(10, 0.02f);
  EXPECT_LT(glm::length(agent->GetVelocity()), 0.05f) << "it stops at the goal";
}

INSTANTIATE_TEST_SUITE_P(Moves, AgentKinds, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WithRigidbody" : "ByTransform"; });

TEST_F(NavMeshAgentTest, ChasesATargetThatKeepsMoving) {
  auto* agent = Agent(Vector3(-10, 0, -10), false);
  agent->SetSpeed(6);
  Vector3 target(-4, 0, -10);
  for (int i = 0; i < 300; ++i) {  // the target walks at 3 units per second
    // From -4 to 10 at 0.06 a step takes 234 steps, which leaves the last 66 for closing the gap.
    target.x = std::min(target.x + 0.06f, 10.0f);
    if (i % 5 == 0) agent->SetDestination(target);
    Step(1, 0.02f);
  }
  EXPECT_LT(Flat(agent->GetTransform()->GetPosition(), target), 0.5f);
}

TEST_F(NavMeshAgentTest, WarpMovesOntoTheMeshOrRefuses) {
  auto* agent = Agent(Vector3(-5, 0, 0), true);
  agent->SetDestination(Vector3(5, 0, 5));
  EXPECT_TRUE(agent->Warp(Vector3(8, 0.3f, 8)));
  EXPECT_LT(Flat(agent->GetTransform()->GetPosition(), Vector3(8, 0, 8)), 0.01f);
  EXPECT_FALSE(agent->HasPath()) << "a warp drops the path";
  // No step runs after the warp, so the query must already find the capsule at its new place.
  EXPECT_EQ(physics.OverlapSphere(Vector3(8, 1, 8), 0.1f).size(), 1u) << "its body went along";

  EXPECT_FALSE(agent->Warp(Vector3(50, 0, 50)));
  EXPECT_LT(Flat(agent->GetTransform()->GetPosition(), Vector3(8, 0, 8)), 0.01f);

  auto* lost = Agent(Vector3(60, 0, 60), false);
  Step(1, 0.02f);
  EXPECT_FALSE(lost->IsOnNavMesh());
  EXPECT_FALSE(lost->SetDestination(Vector3(0, 0, 0))) << "off the mesh, destinations are ignored";
}

TEST_F(NavMeshAgentTest, StopsAndResumes) {
  auto* agent = Agent(Vector3(-10, 0, 10), false);
  agent->SetDestination(Vector3(10, 0, 10));
  StepSeconds(1.0f);
  agent->SetIsStopped(true);
  // Taken straight after the stop, with no step between, so the exact comparison below catches
  // even a tiny drift.
  const Vector3 held = agent->GetTransform()->GetPosition();
  EXPECT_GT(held.x, -8.0f);
  EXPECT_EQ(agent->GetVelocity(), Vector3(0));
  StepSeconds(1.0f);
  EXPECT_EQ(agent->GetTransform()->GetPosition(), held);
  EXPECT_TRUE(agent->HasPath());
  agent->SetIsStopped(false);
  StepSeconds(8.0f);
  EXPECT_LT(Flat(agent->GetTransform()->GetPosition(), Vector3(10, 0, 10)), 0.05f);
}

TEST_F(NavMeshAgentTest, KnockbackIsAVelocityThatTheAgentBrakesAway) {
  auto* agent = Agent(Vector3(-10, 0, -5), true);
  agent->SetAcceleration(8);
  Step(1, 0.02f);
  agent->SetVelocity(Vector3(0, 0, 4));  // no path: it brakes to a stop
  StepSeconds(1.5f);
  const Vector3 p = agent->GetTransform()->GetPosition();
  // From 4 units per second at 8 per second squared it stops after 0.5 s and 16 / 16 = 1 unit,
  // near z = -4; the 1.5 s leave room to spare.
  EXPECT_NEAR(p.z, -5 + 4.0f * 4.0f / (2 * 8), 0.1f) << "v^2 / 2a";
  EXPECT_LT(glm::length(agent->GetVelocity()), 1e-4f);
}

TEST_F(NavMeshAgentTest, FindsItsPlaceAgainOnARebuiltMesh) {
  auto* agent = Agent(Vector3(-5, 0, 0), false);
  agent->SetDestination(Vector3(5, 0, 0));
  StepSeconds(0.5f);
  wall->SetActive(false);  // the level changes; the mesh is built again
  ASSERT_TRUE(navMesh.Build());
  // No destination is set again: the agent must keep its goal and plan anew by itself.
  Step(1, 0.02f);
  EXPECT_TRUE(agent->IsOnNavMesh());
  EXPECT_LT(agent->GetRemainingDistance(), 10.5f) << "the new path goes straight through";
  StepSeconds(5.0f);
  EXPECT_LT(Flat(agent->GetTransform()->GetPosition(), Vector3(5, 0, 0)), 0.05f);
}

}  // namespace
