// The crowd separation: bodies on the crowd layers part without Box2D
// contacts among themselves, and still meet everything else through Box2D.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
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

namespace {

using Member = engine::CrowdSeparation::Member;

// The separation worked out pair by pair, as plainly as it goes: the pairs
// in the order the rounds must take them (by first member; a member's
// neighbours of a higher index cell row by cell row, cell by cell, by
// index; then the wide members' pairs), then the rounds one pair at a time.
std::vector<Member> PartedPairByPair(std::vector<Member> m, float dt, bool (*meets)(int, int)) {
  using engine::CrowdSeparation;
  const int n = static_cast<int>(m.size());
  double sum = 0;
  for (const Member& x : m) sum += x.radius;
  const float wide = 1.5f * static_cast<float>(sum / n);
  float small = 0;
  for (const Member& x : m) small = x.radius <= wide ? std::max(small, x.radius) : small;
  const float inverse = 1.0f / std::max(2 * small, 0.05f);
  auto cell = [&](float v) { return static_cast<int>(std::floor(v * inverse)); };
  struct Candidate {
    int z, x, b;
    bool operator<(const Candidate& o) const { return z != o.z ? z < o.z : x != o.x ? x < o.x : b < o.b; }
  };
  std::vector<std::pair<int, int>> order;
  auto add = [&](int a, std::vector<Candidate> near) {
    std::sort(near.begin(), near.end());
    for (const Candidate& c : near) order.push_back({a, c.b});
  };
  for (int a = 0; a < n; ++a) {
    if (m[a].radius > wide) continue;
    std::vector<Candidate> near;
    for (int b = a + 1; b < n; ++b) {
      const int z = cell(m[b].position.y), x = cell(m[b].position.x);
      if (m[b].radius <= wide && std::abs(z - cell(m[a].position.y)) <= 1 && std::abs(x - cell(m[a].position.x)) <= 1) {
        near.push_back({z, x, b});
      }
    }
    add(a, near);
  }
  for (int a = 0; a < n; ++a) {
    if (m[a].radius <= wide) continue;
    const float reach = m[a].radius + small;
    std::vector<Candidate> near;
    for (int b = 0; b < n; ++b) {
      const int z = cell(m[b].position.y), x = cell(m[b].position.x);
      if (m[b].radius <= wide && z >= cell(m[a].position.y - reach) && z <= cell(m[a].position.y + reach) &&
          x >= cell(m[a].position.x - reach) && x <= cell(m[a].position.x + reach)) {
        near.push_back({z, x, b});
      }
    }
    add(a, near);
    for (int b = a + 1; b < n; ++b) {
      if (m[b].radius > wide) order.push_back({a, b});
    }
  }
  struct Pair {
    int a, b;
    engine::Vector2 normal;
    float bias, mass, impulse;
  };
  std::vector<Pair> pairs;
  for (const auto& [i, j] : order) {
    const Member& a = m[i];
    const Member& b = m[j];
    if (!(a.yMin < b.yMax && b.yMin < a.yMax) || !meets(a.layer, b.layer)) continue;
    const engine::Vector2 d = b.position - a.position;
    const float reach = a.radius + b.radius;
    const float d2 = d.x * d.x + d.y * d.y;
    const float w = a.inverseMass + b.inverseMass;
    if (d2 >= reach * reach || w <= 0) continue;
    const float dist = std::sqrt(d2);
    const float angle = 2.3999632f * static_cast<float>(i * 31 + j);
    const engine::Vector2 normal = dist > 1e-6f ? d / dist : engine::Vector2(std::cos(angle), std::sin(angle));
    const float bias = std::min(CrowdSeparation::kBias * std::max(0.0f, reach - dist - CrowdSeparation::kSlop) / dt,
                                CrowdSeparation::kMaxPartSpeed);
    pairs.push_back({i, j, normal, bias, 1.0f / w, 0.0f});
  }
  for (int round = 0; round < CrowdSeparation::kIterations; ++round) {
    for (Pair& p : pairs) {
      Member& a = m[p.a];
      Member& b = m[p.b];
      const engine::Vector2 rel = b.velocity - a.velocity;
      float lambda = (p.bias - (rel.x * p.normal.x + rel.y * p.normal.y)) * p.mass;
      const float total = std::max(p.impulse + lambda, 0.0f);
      lambda = total - p.impulse;
      p.impulse = total;
      a.velocity -= p.normal * (lambda * a.inverseMass);
      b.velocity += p.normal * (lambda * b.inverseMass);
    }
  }
  return m;
}

bool AllButOtherWithOther(int a, int b) { return a != kOther || b != kOther; }
bool Every(int, int) { return true; }

}  // namespace

TEST(CrowdSeparationSolve, PartsToTheVeryVelocitiesOfTakingThePairsOneByOne) {
  // The pairs are solved side by side where they share no member; every
  // member must still meet its pairs in the one order, bit for bit. Cases:
  // mixed layers and heights with wide ones (the per-pair test), one layer
  // and one height (the test skipped), each gathered (a dense table) and
  // with a straggler (a hash), with a few members on the very same spot.
  for (int layers = 0; layers < 2; ++layers) {
    for (int layout = 0; layout < 2; ++layout) {
      std::vector<Member> members = Crowd();
      for (int k = 0; k < 3; ++k) members.push_back({members[5].position, engine::Vector2(0.1f * k, 0), 0.35f, 1, 0, 1.4f, kCrowd, 0});
      if (layers == 1) {
        for (Member& m : members) {
          m.layer = kCrowd;
          m.yMin = 0;
          m.yMax = 1.4f;
          m.radius = std::min(m.radius, 0.4f);
        }
      }
      if (layout == 1) members.push_back({engine::Vector2(4000, 4000), engine::Vector2(0, 0), 0.35f, 1, 0, 1.4f, kCrowd, 0});
      bool (*meets)(int, int) = layers == 0 ? AllButOtherWithOther : Every;
      engine::CrowdSeparation crowd;
      for (const Member& m : members) crowd.Add(m);
      crowd.Solve(0.02f, meets);
      const std::vector<Member> expected = PartedPairByPair(members, 0.02f, meets);
      for (size_t i = 0; i < members.size(); ++i) {
        const engine::Vector2 got = crowd.Members()[i].velocity, want = expected[i].velocity;
        ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0)
            << "member " << i << " layers " << layers << " layout " << layout << ": " << got.x << "," << got.y
            << " against " << want.x << "," << want.y;
      }
    }
  }
}
