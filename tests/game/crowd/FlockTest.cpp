// The flock managers, flat and 3D, in a real scene with physics: spawning,
// the context each agent gets, scaling and limiting the move, and where the
// agent then heads.

#include <gtest/gtest.h>

#include <memory>

#include "CrowdFixture.h"
#include "engine/core/Log.h"
#include "game/crowd/CompositeBehavior.h"
#include "game/crowd/Flock.h"
#include "game/crowd/Flock3D.h"
#include "game/crowd/FlockAgent.h"
#include "game/crowd/FlockAgent3D.h"
#include "game/crowd/FlockMath.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using Context = std::vector<engine::Transform*>;

// The move is public and read on each call, so a test can change it between steps while the flock
// keeps the same asset.
class FixedMove : public FlockBehavior {
 public:
  Vector2 CalculateMove(FlockAgent&, const Context&, Flock&) override { return move; }
  Vector2 move{0, 0};
};
class FixedMove3D : public FlockBehavior3D {
 public:
  Vector3 CalculateMove(FlockAgent3D&, const Context& context, Flock3D&) override {
    // Overwritten by each agent's call, so after a step it holds the context size of the agent
    // asked last, not a total.
    seen = context.size();
    return move;
  }
  Vector3 move{0, 0, 0};
  size_t seen = 0;
};

class FlockTest : public test::CrowdFixture {};

TEST_F(FlockTest, SpawnsNamedAgentsAroundItselfAndGivesEachItsNeighboursButNotItself) {
  auto* go = engine::GameObject::Create("Flock");
  go->GetTransform()->SetPosition({30, 0, -10});
  auto* flock = go->AddComponent<Flock>();
  flock->agentPrefab = MakeTemplate<FlockAgent>(0.2f);
  flock->startingCount = 40;
  auto still = std::make_shared<FixedMove>();
  flock->behavior = engine::AssetRef<FlockBehavior>(still);
  // The agents come into being during the steps, not when the fields are set, so prefab, count and
  // behaviour must be in place before this.
  Step(2, 0.02f);
  ASSERT_EQ(flock->agents.size(), 40u);
  // The squares follow from the component's defaults: 5 * 5 = 25 for the speed, 1.5 * 1.5 = 2.25
  // for the neighbour radius, and half that radius squared, 0.5625, for avoidance.
  EXPECT_FLOAT_EQ(flock->squareMaxSpeed, 25);
  EXPECT_FLOAT_EQ(flock->squareNeighborRadius, 2.25f);
  EXPECT_FLOAT_EQ(flock->SquareAvoidanceRadius(), 2.25f * 0.25f);
  for (size_t i = 0; i < flock->agents.size(); ++i) {
    FlockAgent* agent = flock->agents[i].Get();
    EXPECT_EQ(agent->GetGameObject()->GetName(), "Agent " + std::to_string(i));
    EXPECT_EQ(agent->AgentFlock(), flock);
    EXPECT_EQ(agent->GetTransform()->GetParent(), go->GetTransform());
    const Vector3 offset = agent->GetTransform()->GetPosition() - Vector3(30, 0, -10);
    EXPECT_LE(glm::length(offset), 40 * Flock::AgentDensity + 1e-4f);
    EXPECT_EQ(offset.y, 0);
    // Everyone within reach, by the same test done by hand, and never itself.
    const Context context = flock->GetNearbyObjects(*agent);
    size_t expected = 0;
    for (const auto& other : flock->agents) {
      if (other.Get() == agent) continue;
      const Vector3 d = other->GetTransform()->GetPosition() - agent->GetTransform()->GetPosition();
      // An agent is found as soon as its 0.2 trigger sphere reaches into the 1.5 search sphere, so
      // centres may be up to 1.7 apart: a distance of 1.6 counts, 1.8 does not.
      expected += glm::length(Vector2(d.x, d.z)) < 1.5f + 0.2f;
    }
    EXPECT_EQ(context.size(), expected) << agent->GetGameObject()->GetName();
    for (engine::Transform* t : context) EXPECT_NE(t, agent->GetTransform());
  }
}

TEST_F(FlockTest, TheMoveIsDrivenLimitedAndFollowedOnTheGround) {
  auto* flock = engine::GameObject::Create("Flock")->AddComponent<Flock>();
  flock->agentPrefab = MakeTemplate<FlockAgent>(0.2f);
  flock->startingCount = 10;
  auto fixed = std::make_shared<FixedMove>();
  flock->behavior = engine::AssetRef<FlockBehavior>(fixed);
  struct Case {
    Vector2 move;
    Vector2 velocity;  // after the drive factor (10) and the limit (5)
  };
  // Times 10, (0.1, 0.2) becomes (1, 2), about 2.24 long and under the limit; (3, 4) becomes (30,
  // 40), 50 long and cut back to length 5; (-30, 0) becomes (-300, 0) and is cut to (-5, 0).
  const Case cases[] = {{{0.1f, 0.2f}, {1, 2}}, {{3, 4}, {3, 4}}, {{-30, 0}, {-5, 0}}};
  // This step spawns the agents; without it the first case would have no earlier positions to
  // measure from.
  Step(1, 0.1f);
  for (const Case& c : cases) {
    fixed->move = c.move;
    std::vector<Vector3> before;
    for (const auto& a : flock->agents) before.push_back(a->GetTransform()->GetPosition());
    Step(1, 0.1f);
    for (size_t i = 0; i < flock->agents.size(); ++i) {
      engine::Transform* t = flock->agents[i]->GetTransform();
      const Vector3 moved = (t->GetPosition() - before[i]) / 0.1f;
      EXPECT_NEAR(glm::distance(moved, FlockMath::FromFlat(c.velocity)), 0, 1e-3f) << c.move.x;
      EXPECT_NEAR(glm::distance(FlockMath::FlatHeading(*t), glm::normalize(c.velocity)), 0, 1e-5f);
    }
  }
}

TEST_F(FlockTest, A3DAgentWithoutAMoveFacesWorldForwardAndSeesAtMostTwiceTheFlock) {
  auto* flock = engine::GameObject::Create("Flock")->AddComponent<Flock3D>();
  flock->agentPrefab = MakeTemplate<FlockAgent3D>(0.3f);
  flock->startingCount = 10;
  flock->neighborRadius = 10;
  auto fixed = std::make_shared<FixedMove3D>();
  fixed->move = Vector3(1, 0, 0);
  flock->behavior = engine::AssetRef<FlockBehavior3D>(fixed);
  // Thirty bystanders crowd every agent's sphere.
  for (int i = 0; i < 30; ++i) {
    // The rocks stand at x = 0 to 2.9, well inside the neighbour radius of 10, so with the agents
    // there are 40 colliders competing for the buffer's 20 places.
    auto* rock = Place("Rock", {0.1f * i, 0, 0});
    rock->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
  }
  Step(2, 0.02f);
  // The buffer holds 20, less the agent's own collider when it was among them.
  EXPECT_GE(fixed->seen, 19u);
  EXPECT_LE(fixed->seen, 20u);
  for (const auto& a : flock->agents) {
    EXPECT_NEAR(glm::distance(a->GetTransform()->Forward(), Vector3(1, 0, 0)), 0, 1e-5f);
  }
  // The agents face +X by now, so looking along +Z afterwards shows that a zero move turns them
  // back and does not keep the old heading.
  fixed->move = Vector3(0);
  Step(1, 0.02f);
  for (const auto& a : flock->agents) {
    EXPECT_NEAR(glm::distance(a->GetTransform()->Forward(), Vector3(0, 0, 1)), 0, 1e-5f);
  }
}

TEST_F(FlockTest, ACompositeWithUnpairedWeightsMovesNoAgent) {
  auto* flock = engine::GameObject::Create("Flock")->AddComponent<Flock>();
  flock->agentPrefab = MakeTemplate<FlockAgent>(0.2f);
  flock->startingCount = 12;
  auto composite = std::make_shared<CompositeBehavior>();
  composite->SetName("Broken");
  auto push = std::make_shared<FixedMove>();
  push->move = Vector2(1, 1);
  composite->behaviors = {engine::AssetRef<FlockBehavior>(push), engine::AssetRef<FlockBehavior>(push)};
  // One weight for two behaviours: the composite gives a zero move as a whole and does not apply
  // the pair that matches.
  composite->weights = {1};
  flock->behavior = engine::AssetRef<FlockBehavior>(composite);
  engine::LogCapture log;
  Step(1, 0.02f);
  std::vector<Vector3> before;
  for (const auto& a : flock->agents) before.push_back(a->GetTransform()->GetPosition());
  Step(5, 0.02f);
  // Exact equality is meant: the agents were spawned by the first step, and the five after it must
  // add nothing.
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(flock->agents[i]->GetTransform()->GetPosition(), before[i]);
  EXPECT_TRUE(log.Contains("Data mismatch in Broken"));
}

}  // namespace
