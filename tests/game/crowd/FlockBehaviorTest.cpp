// The composable behaviours, flat and 3D: what each gives with no context,
// how filters narrow the context, the composites' weights and their data
// check, and the stay-in-radius rim.

#include <gtest/gtest.h>

#include <memory>

#include "CrowdFixture.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "game/crowd/AlignmentBehavior.h"
#include "game/crowd/AlignmentBehavior3D.h"
#include "game/crowd/AvoidanceBehavior.h"
#include "game/crowd/AvoidanceBehavior3D.h"
#include "game/crowd/CohesionBehavior.h"
#include "game/crowd/CohesionBehavior3D.h"
#include "game/crowd/CompositeBehavior.h"
#include "game/crowd/CompositeBehavior3D.h"
#include "game/crowd/Flock.h"
#include "game/crowd/Flock3D.h"
#include "game/crowd/FlockAgent.h"
#include "game/crowd/FlockAgent3D.h"
#include "game/crowd/FollowTargetBehavior3D.h"
#include "game/crowd/PhysicsLayerFilter.h"
#include "game/crowd/PhysicsLayerFilter3D.h"
#include "game/crowd/SameFlockFilter.h"
#include "game/crowd/SameFlockFilter3D.h"
#include "game/crowd/StayInRadiusBehavior.h"
#include "game/crowd/SteeredCohesionBehavior.h"
#include "game/crowd/SteeredCohesionBehavior3D.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using Context = std::vector<engine::Transform*>;

// A behaviour that always wants the same move.
class FixedMove : public FlockBehavior {
 public:
  explicit FixedMove(Vector2 m) : move(m) {}
  Vector2 CalculateMove(FlockAgent&, const Context&, Flock&) override { return move; }
  Vector2 move;
};
class FixedMove3D : public FlockBehavior3D {
 public:
  explicit FixedMove3D(Vector3 m) : move(m) {}
  Vector3 CalculateMove(FlockAgent3D&, const Context&, Flock3D&) override { return move; }
  Vector3 move;
};

// A behaviour or filter made in code, in the field type that holds it.
template <class Base, class T = Base, class... Args>
engine::AssetRef<Base> Asset(Args&&... args) {
  return engine::AssetRef<Base>(std::make_shared<T>(std::forward<Args>(args)...));
}
template <class Base, class T>
engine::AssetRef<Base> As(std::shared_ptr<T> asset) {
  return engine::AssetRef<Base>(std::move(asset));
}

class FlockBehaviorTest : public test::CrowdFixture {
 protected:
  FlockBehaviorTest() {
    flock = engine::GameObject::Create("Flock")->AddComponent<Flock>();
    flock3D = engine::GameObject::Create("Flock3D")->AddComponent<Flock3D>();
    flock->SetEnabled(false);
    flock3D->SetEnabled(false);
    // The flocks' squares as before their first frame: avoidance radius 1.
    flock->neighborRadius = flock3D->neighborRadius = 2;
    flock->Start();
    flock3D->Start();
    agent = Place("Agent", {1, 0, 1}, {0, 0, 1})->AddComponent<FlockAgent>();
    agent->Initialize(flock);
    agent3D = Place("Agent3D", {1, 0, 1}, {0, 0, 1})->AddComponent<FlockAgent3D>();
    agent3D->Initialize(flock3D);
  }
  // A neighbour of both agents: a flat agent, a 3D agent or a bare object.
  engine::Transform* Neighbour(Vector3 at, Vector3 forward, int layer = 0, Flock* of = nullptr,
                               Flock3D* of3D = nullptr) {
    auto* go = Place("Neighbour", at, forward, layer);
    if (of) go->AddComponent<FlockAgent>()->Initialize(of);
    if (of3D) go->AddComponent<FlockAgent3D>()->Initialize(of3D);
    return go->GetTransform();
  }

  Flock* flock = nullptr;
  Flock3D* flock3D = nullptr;
  FlockAgent* agent = nullptr;
  FlockAgent3D* agent3D = nullptr;
};

TEST_F(FlockBehaviorTest, WithAnEmptyContextEachBehaviourGivesItsRestingMove) {
  const Context none;
  // Flat: alignment keeps the agent's heading, the others want nothing.
  EXPECT_NEAR(glm::distance(AlignmentBehavior().CalculateMove(*agent, none, *flock), Vector2(0, 1)), 0, 1e-6f);
  EXPECT_EQ(AvoidanceBehavior().CalculateMove(*agent, none, *flock), Vector2(0));
  EXPECT_EQ(CohesionBehavior().CalculateMove(*agent, none, *flock), Vector2(0));
  EXPECT_EQ(SteeredCohesionBehavior().CalculateMove(*agent, none, *flock), Vector2(0));
  // 3D: nothing, even with a target to follow.
  flock3D->Target = Neighbour({9, 0, 9}, {0, 0, 1})->GetTransform();
  EXPECT_EQ(AlignmentBehavior3D().CalculateMove(*agent3D, none, *flock3D), Vector3(0));
  EXPECT_EQ(AvoidanceBehavior3D().CalculateMove(*agent3D, none, *flock3D), Vector3(0));
  EXPECT_EQ(CohesionBehavior3D().CalculateMove(*agent3D, none, *flock3D), Vector3(0));
  EXPECT_EQ(SteeredCohesionBehavior3D().CalculateMove(*agent3D, none, *flock3D), Vector3(0));
  EXPECT_EQ(FollowTargetBehavior3D().CalculateMove(*agent3D, none, *flock3D), Vector3(0));
  // With company the target pulls; a filter that keeps nobody does not matter to it.
  const Context some{Neighbour({2, 0, 1}, {0, 0, 1})};
  FollowTargetBehavior3D follow;
  follow.filter = Asset<ContextFilter3D, PhysicsLayerFilter3D>();  // mask 0: keeps nothing
  EXPECT_EQ(follow.CalculateMove(*agent3D, some, *flock3D), Vector3(8, 0, 8));
  // Filtered down to nothing, the 3D behaviours want nothing too.
  AlignmentBehavior3D align;
  align.filter = Asset<ContextFilter3D, PhysicsLayerFilter3D>();
  EXPECT_EQ(align.CalculateMove(*agent3D, some, *flock3D), Vector3(0));
}

TEST_F(FlockBehaviorTest, FlatAlignmentAndCohesionDivideByTheWholeContext) {
  // Four neighbours, two of them on layer 8 which the filter keeps.
  const Context context{Neighbour({3, 0, 1}, {1, 0, 0}, 8), Neighbour({1, 0, 3}, {0, 0, -1}, 9),
                        Neighbour({-1, 0, 1}, {1, 0, 0}, 8), Neighbour({1, 0, -1}, {-1, 0, 0}, 9)};
  auto keep8 = std::make_shared<PhysicsLayerFilter>();
  keep8->mask = 1u << 8;
  AlignmentBehavior align;
  align.filter = As<ContextFilter>(keep8);
  const Vector2 a = align.CalculateMove(*agent, context, *flock);
  EXPECT_NEAR(a.x, 2.0f / 4, 1e-6f);
  EXPECT_NEAR(a.y, 0, 1e-6f);
  CohesionBehavior cohesion;
  cohesion.filter = As<ContextFilter>(keep8);
  // (3 + -1, 1 + 1) / 4 - (1, 1)
  const Vector2 c = cohesion.CalculateMove(*agent, context, *flock);
  EXPECT_NEAR(c.x, -0.5f, 1e-6f);
  EXPECT_NEAR(c.y, -0.5f, 1e-6f);
  // The 3D flavour divides by the kept ones only.
  AlignmentBehavior3D align3D;
  auto keep8in3D = std::make_shared<PhysicsLayerFilter3D>();
  keep8in3D->mask = 1u << 8;
  align3D.filter = As<ContextFilter3D>(keep8in3D);
  EXPECT_NEAR(glm::distance(align3D.CalculateMove(*agent3D, context, *flock3D), Vector3(1, 0, 0)), 0, 1e-6f);
}

TEST_F(FlockBehaviorTest, AvoidanceCountsOnlyNeighboursInsideTheAvoidanceRadius) {
  // Avoidance radius 1 around the agent at (1, 0, 1); the 3D test is in 3D.
  const Context context{Neighbour({1.5f, 0, 1}, {0, 0, 1}), Neighbour({1, 0, 0.25f}, {0, 0, 1}),
                        Neighbour({3, 0, 1}, {0, 0, 1}), Neighbour({1, 0.9f, 1.5f}, {0, 0, 1})};
  const Vector2 flat = AvoidanceBehavior().CalculateMove(*agent, context, *flock);
  // The first, second and (flat, heights ignored) fourth: (-0.5, 0) + (0, 0.75) + (0, -0.5), over 3.
  EXPECT_NEAR(flat.x, -0.5f / 3, 1e-6f);
  EXPECT_NEAR(flat.y, 0.25f / 3, 1e-6f);
  const Vector3 deep = AvoidanceBehavior3D().CalculateMove(*agent3D, context, *flock3D);
  // The fourth is 1.03 away in 3D: only the first two, and Y stays 0.
  EXPECT_NEAR(deep.x, -0.25f, 1e-6f);
  EXPECT_NEAR(deep.z, 0.375f, 1e-6f);
  EXPECT_EQ(deep.y, 0);
  // Nobody close enough: nothing.
  const Context far{Neighbour({3, 0, 3}, {0, 0, 1})};
  EXPECT_EQ(AvoidanceBehavior().CalculateMove(*agent, far, *flock), Vector2(0));
  EXPECT_EQ(AvoidanceBehavior3D().CalculateMove(*agent3D, far, *flock3D), Vector3(0));
}

TEST_F(FlockBehaviorTest, FiltersKeepTheirOwnInOrder) {
  Flock* other = engine::GameObject::Create("Other")->AddComponent<Flock>();
  Flock3D* other3D = engine::GameObject::Create("Other3D")->AddComponent<Flock3D>();
  engine::Transform* mine = Neighbour({0, 0, 0}, {0, 0, 1}, 8, flock, flock3D);
  engine::Transform* stranger = Neighbour({0, 0, 0}, {0, 0, 1}, 9, other, other3D);
  engine::Transform* rock = Neighbour({0, 0, 0}, {0, 0, 1}, 7);
  engine::Transform* mineToo = Neighbour({0, 0, 0}, {0, 0, 1}, 7, flock, flock3D);
  const Context context{mine, stranger, rock, mineToo};

  EXPECT_EQ(SameFlockFilter().Filter(*agent, context), (Context{mine, mineToo}));
  EXPECT_EQ(SameFlockFilter3D().Filter(*agent3D, context), (Context{mine, mineToo}));
  struct Case {
    uint32_t mask;
    Context kept;
  };
  const Case cases[] = {{0, {}},
                        {1u << 7, {rock, mineToo}},
                        {(1u << 8) | (1u << 9), {mine, stranger}},
                        {0xffffffffu, context}};
  for (const Case& c : cases) {
    PhysicsLayerFilter layers;
    layers.mask = c.mask;
    PhysicsLayerFilter3D layers3D;
    layers3D.mask = c.mask;
    EXPECT_EQ(layers.Filter(*agent, context), c.kept) << c.mask;
    EXPECT_EQ(layers3D.Filter(*agent3D, context), c.kept) << c.mask;
  }
}

TEST_F(FlockBehaviorTest, CompositesWeighTheirBehaviours) {
  const Context none;
  struct Case {
    Vector2 move;
    float weight;
    Vector2 flat;   // capped at the weight
    Vector3 deep;   // times the weight squared, uncapped
  };
  const Case cases[] = {
      {{3, 4}, 2, {1.2f, 1.6f}, {12, 0, 16}},
      {{0.3f, 0.4f}, 2, {0.6f, 0.8f}, {1.2f, 0, 1.6f}},  // under the cap: kept whole
      {{3, 4}, 0, {0, 0}, {0, 0, 0}},
      {{1e-6f, 0}, 1, {0, 0}, {0, 0, 0}},  // negligible: left out
  };
  for (const Case& c : cases) {
    CompositeBehavior flat;
    flat.behaviors = {Asset<FlockBehavior, FixedMove>(c.move)};
    flat.weights = {c.weight};
    const Vector2 f = flat.CalculateMove(*agent, none, *flock);
    EXPECT_NEAR(f.x, c.flat.x, 1e-5f) << c.move.x << " w " << c.weight;
    EXPECT_NEAR(f.y, c.flat.y, 1e-5f) << c.move.x << " w " << c.weight;
    CompositeBehavior3D deep;
    deep.behaviors = {Asset<FlockBehavior3D, FixedMove3D>(Vector3(c.move.x, 5, c.move.y))};
    deep.weights = {c.weight};
    const Vector3 d = deep.CalculateMove(*agent3D, none, *flock3D);
    EXPECT_NEAR(glm::distance(d, c.deep), 0, 1e-4f) << c.move.x << " w " << c.weight;
  }
  // Several parts add up, each capped on its own.
  CompositeBehavior sum;
  sum.behaviors = {Asset<FlockBehavior, FixedMove>(Vector2(10, 0)), Asset<FlockBehavior, FixedMove>(Vector2(0, 0.25f))};
  sum.weights = {1, 2};
  const Vector2 s = sum.CalculateMove(*agent, none, *flock);
  EXPECT_NEAR(s.x, 1, 1e-6f);
  EXPECT_NEAR(s.y, 0.5f, 1e-6f);
}

TEST_F(FlockBehaviorTest, CompositesWithUnpairedWeightsLogTheirNameAndMoveNothing) {
  engine::LogCapture log;
  CompositeBehavior flat;
  flat.SetName("Composite2D");
  flat.behaviors = {Asset<FlockBehavior, FixedMove>(Vector2(1, 0)), Asset<FlockBehavior, FixedMove>(Vector2(0, 1))};
  flat.weights = {1};
  EXPECT_EQ(flat.CalculateMove(*agent, {}, *flock), Vector2(0));
  EXPECT_TRUE(log.Contains("Data mismatch in Composite2D"));
  CompositeBehavior3D deep;
  deep.SetName("Composite3D");
  deep.behaviors = {Asset<FlockBehavior3D, FixedMove3D>(Vector3(1, 0, 0)), Asset<FlockBehavior3D, FixedMove3D>(Vector3(0, 0, 1))};
  deep.weights = {1};
  EXPECT_EQ(deep.CalculateMove(*agent3D, {}, *flock3D), Vector3(0));
  EXPECT_TRUE(log.Contains("Data mismatch in Composite3D"));
}

TEST_F(FlockBehaviorTest, StayInRadiusPullsOnlyFromNinetyPerCentOut) {
  StayInRadiusBehavior stay;
  stay.center = Vector2(1, 1);  // the agent's own spot in the flat plane
  stay.radius = 15;
  struct Case {
    Vector2 centre;
    Vector2 expected;
  };
  const Case cases[] = {
      {{1, 1}, {0, 0}},
      {{14, 1}, {0, 0}},                   // 13 away
      {{14.49f, 1}, {0, 0}},               // just inside 90 %
      {{1, 14.5f}, {0, 13.5f * 0.81f}},    // at 90 %: the pull starts, times 0.9 squared
      {{16, 1}, {15, 0}},                  // on the rim: the whole offset
      {{1, -29}, {0, -30 * 4.0f}},         // twice the radius out: four times it
  };
  for (const Case& c : cases) {
    stay.center = c.centre;
    const Vector2 m = stay.CalculateMove(*agent, {}, *flock);
    EXPECT_NEAR(m.x, c.expected.x, 1e-3f) << c.centre.x << ", " << c.centre.y;
    EXPECT_NEAR(m.y, c.expected.y, 1e-3f) << c.centre.x << ", " << c.centre.y;
  }
}

TEST_F(FlockBehaviorTest, SteeredCohesionEasesTheHeadingAndSharesItsSpringAcrossAgents) {
  // The neighbour to the right: cohesion wants (2, 0); the heading is (0, 1).
  const Context context{Neighbour({3, 0, 1}, {0, 0, 1})};
  SteeredCohesionBehavior steer;
  Step(1, 0.1f);
  const Vector2 first = steer.CalculateMove(*agent, context, *flock);
  EXPECT_GT(first.x, 0);
  EXPECT_LT(first.x, 2);
  EXPECT_GT(first.y, 0);
  EXPECT_NE(steer.currentVelocity, Vector2(0));
  const Vector2 spring = steer.currentVelocity;
  // A second agent asking the same asset starts from the state the first left.
  steer.CalculateMove(*agent, context, *flock);
  EXPECT_NE(steer.currentVelocity, spring);
}

}  // namespace

namespace {

// Behaviour assets as a designer writes them, with the faults the content
// check must name: a composite that contains itself through another (it
// would steer for ever), lists that do not pair up, an empty entry, and a
// circle of no size.
TEST(FlockBehaviorContentTest, TheContentCheckNamesBrokenBehaviours) {
  RegisterCrowdTypes();
  struct Case {
    const char* file;
    const char* problem;
  };
  const Case cases[] = {
      {"config/LoopA.json", "\"config/LoopB.json\" contains this composite itself"},
      {"config/LoopA.json", "the radius must be above 0"},
      {"config/Unpaired.json", "there are 3 behaviors but 1 weights"},
      {"config/Unpaired.json", "no behavior"},
  };
  for (const Case& c : cases) {
    engine::AssetDatabase db;  // a fresh one each time: a loaded asset is not checked again
    db.SetRoots({test::FixtureDir() + "/crowd"});
    engine::LoadReport report;
    db.Load(c.file, report);
    EXPECT_TRUE(report.Contains(c.problem)) << c.file << " should report: " << c.problem;
    EXPECT_TRUE(report.HasErrors());
  }
}

}  // namespace
