// The crowd separation: bodies on the crowd layers part without Box2D
// contacts among themselves, and still meet everything else through Box2D.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/CrowdSeparation.h"
#include "engine/physics/PhysicsSettings.h"

namespace {

using engine::Vector3;

constexpr int kCrowd = 8;   // the crowd's layer
constexpr int kOther = 6;   // another layer of dynamic bodies

class CrowdSeparationTest : public test::PhysicsFixture {
 protected:
  CrowdSeparationTest() { physics.SetCrowdLayers(1u << kCrowd); }

  // A dynamic body with a standing capsule, as enemies are made.
  engine::Rigidbody* Walker(const std::string& name, Vector3 at, int layer = kCrowd, float radius = 0.5f) {
    engine::GameObject* go = Make(name, at, layer);
    engine::Rigidbody* rb = Body(go, false);
    rb->SetFreezeRotation(true);
    auto* capsule = go->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(radius);
    capsule->SetCenter(Vector3(0, 1, 0));
    return rb;
  }
  static float Gap(engine::Rigidbody* a, engine::Rigidbody* b) {
    const Vector3 d = a->GetTransform()->GetPosition() - b->GetTransform()->GetPosition();
    return std::sqrt(d.x * d.x + d.z * d.z);
  }
};

TEST_F(CrowdSeparationTest, APileOnOneSpotSpreadsOutWithoutRigidContacts) {
  std::vector<engine::Rigidbody*> pile;
  for (int i = 0; i < 40; ++i) pile.push_back(Walker(std::string("W").append(std::to_string(i)), Vector3(0.001f * (i % 3), 0, 0)));
  FixedSteps(150);
  EXPECT_EQ(physics.SolidContactCount(), 0) << "crowd members met in Box2D";
  float nearest = 1e9f;
  for (size_t i = 0; i < pile.size(); ++i) {
    for (size_t j = i + 1; j < pile.size(); ++j) nearest = std::min(nearest, Gap(pile[i], pile[j]));
  }
  EXPECT_GT(nearest, 0.85f) << "bodies of radius 0.5 still stacked";
}

TEST_F(CrowdSeparationTest, TwoWalkersPushedTogetherStopAtTheirRadii) {
  engine::Rigidbody* a = Walker("A", Vector3(-2, 0, 0));
  engine::Rigidbody* b = Walker("B", Vector3(2, 0, 0));
  for (int i = 0; i < 150; ++i) {
    a->SetVelocity(Vector3(2, 0, 0));
    b->SetVelocity(Vector3(-2, 0, 0));
    FixedSteps(1);
  }
  EXPECT_NEAR(Gap(a, b), 1.0f, 0.1f);
  EXPECT_GT(physics.CrowdPairCount(), 0);
}

TEST_F(CrowdSeparationTest, TheCrowdStillMeetsWallsAndOtherBodiesInBox2D) {
  // A wall across the way, and a body of another layer in the way of a second walker.
  engine::GameObject* wall = Make("Wall", Vector3(2, 0, 0));
  auto* box = wall->AddComponent<engine::BoxCollider>();
  box->SetSize(Vector3(1, 2, 10));
  box->SetCenter(Vector3(0, 1, 0));
  engine::Rigidbody* walker = Walker("Walker", Vector3(0, 0, 0));
  engine::Rigidbody* pusher = Walker("Pusher", Vector3(0, 0, 6));
  engine::Rigidbody* hero = Walker("Hero", Vector3(0, 0, 8), kOther);
  for (int i = 0; i < 150; ++i) {
    walker->SetVelocity(Vector3(3, 0, 0));
    pusher->SetVelocity(Vector3(0, 0, 3));
    hero->SetVelocity(Vector3(0, 0, 0));
    FixedSteps(1);
  }
  EXPECT_LT(walker->GetTransform()->GetPosition().x, 1.1f) << "walked through the wall";
  EXPECT_GT(Gap(pusher, hero), 0.9f) << "passed into a body of another layer";
  EXPECT_GT(physics.SolidContactCount(), 0);
}

TEST_F(CrowdSeparationTest, WithoutCrowdLayersBodiesMeetInBox2D) {
  physics.SetCrowdLayers(0);
  engine::Rigidbody* a = Walker("A", Vector3(-0.3f, 0, 0));
  engine::Rigidbody* b = Walker("B", Vector3(0.3f, 0, 0));
  FixedSteps(60);
  EXPECT_GT(physics.SolidContactCount(), 0);
  EXPECT_EQ(physics.CrowdPairCount(), 0);
  EXPECT_GT(Gap(a, b), 0.9f);
}

TEST(PhysicsSettingsCrowd, NamesTheCrowdLayersAndRefusesUnknownOnes) {
  struct Case {
    std::vector<std::string> layers;
    uint32_t mask;
    bool ok;
  };
  const Case cases[] = {{{}, 0u, true}, {{"8", "12"}, (1u << 8) | (1u << 12), true}, {{"8", "no such layer"}, 1u << 8, false}};
  for (const Case& c : cases) {
    engine::PhysicsSettings settings;
    settings.CrowdLayerNames() = c.layers;
    EXPECT_EQ(settings.Resolve(), c.ok);
    EXPECT_EQ(settings.CrowdLayers(), c.mask);
  }
}

}  // namespace

namespace {

// A packed crowd with the odd boss, from a fixed seed.
std::vector<engine::CrowdSeparation::Member> Crowd() {
  std::vector<engine::CrowdSeparation::Member> members;
  uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < 400; ++i) {
    const float radius = i % 97 == 0 ? 1.5f : 0.3f + 0.1f * next();
    const float height = i % 7 == 0 ? 3.0f : 0.0f;  // a few fly above the rest
    members.push_back({engine::Vector2(12 * next(), 12 * next()), engine::Vector2(next() - 0.5f, next() - 0.5f),
                       radius, i % 50 == 0 ? 0.0f : 1.0f, height, height + 1.4f, i % 11 == 0 ? kOther : kCrowd, i});
  }
  return members;
}

// Every overlapping pair of the crowd, tested pair by pair.
int PairsByHand(const std::vector<engine::CrowdSeparation::Member>& m) {
  int pairs = 0;
  for (size_t i = 0; i < m.size(); ++i) {
    for (size_t j = i + 1; j < m.size(); ++j) {
      const engine::Vector2 d = m[j].position - m[i].position;
      const float reach = m[i].radius + m[j].radius;
      const bool heights = m[i].yMin < m[j].yMax && m[j].yMin < m[i].yMax;
      if (heights && d.x * d.x + d.y * d.y < reach * reach && m[i].inverseMass + m[j].inverseMass > 0) ++pairs;
    }
  }
  return pairs;
}

}  // namespace

TEST(CrowdSeparationSolve, FindsEveryPairAndPartsTheSameWhereverTheCrowdStands) {
  // The same crowd gathered (a dense table of cells) and with a straggler
  // far away (a hash of them): the same pairs, parted to the very same
  // velocities, since the pairs come out in the same order.
  std::vector<std::vector<engine::CrowdSeparation::Member>> results;
  for (int layout = 0; layout < 2; ++layout) {
    std::vector<engine::CrowdSeparation::Member> members = Crowd();
    if (layout == 1) members.push_back({engine::Vector2(4000, 4000), engine::Vector2(0, 0), 0.35f, 1, 0, 1.4f, kCrowd, -1});
    engine::CrowdSeparation crowd;
    for (const auto& m : members) crowd.Add(m);
    crowd.Solve(0.02f, [](int, int) { return true; });
    EXPECT_EQ(crowd.PairCount(), PairsByHand(members)) << "layout " << layout;
    results.push_back(crowd.Members());
    results.back().resize(400);
  }
  for (int i = 0; i < 400; ++i) ASSERT_EQ(results[1][i].velocity, results[0][i].velocity) << "member " << i;
}
