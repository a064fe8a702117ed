// Sphere overlap and ray queries: layer masks, heights, triggers, inactive
// objects, capsule and box shapes, and the ray's normal on a turned box.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "PhysicsFixture.h"

namespace {

using engine::Vector3;

constexpr uint32_t kEnemyMask = 1u << 8;

class QueriesTest : public test::PhysicsFixture {
 protected:
  std::set<std::string> Names(const std::vector<engine::Collider*>& found) {
    std::set<std::string> out;
    for (auto* c : found) out.insert(c->GetGameObject()->GetName());
    return out;
  }
};

TEST_F(QueriesTest, OverlapSphereFindsEveryColliderOnTheMaskedLayers) {
  Sphere(Make("Near", Vector3(1, 0, 0), 8), 0.5f, false);
  Sphere(Make("Edge", Vector3(0, 0, 4.4f), 8), 0.5f, false);  // reaches to 3.9
  Sphere(Make("Far", Vector3(6, 0, 0), 8), 0.5f, false);
  Sphere(Make("Trigger", Vector3(-2, 0, 0), 8), 0.5f, true);
  Sphere(Make("High", Vector3(1, 10, 0), 8), 0.5f, false);
  Sphere(Make("Pickup", Vector3(0, 0, 1), 9), 0.5f, true);
  auto* pooled = Make("Pooled", Vector3(0, 0, -1), 8);
  Sphere(pooled, 0.5f, false);
  pooled->SetActive(false);

  // No step yet: colliders added since the last step are found too.
  EXPECT_EQ(Names(physics.OverlapSphere(Vector3(0), 4.0f, kEnemyMask)),
            (std::set<std::string>{"Near", "Edge", "Trigger"}));
  EXPECT_EQ(Names(physics.OverlapSphere(Vector3(0), 4.0f)),
            (std::set<std::string>{"Near", "Edge", "Trigger", "Pickup"}));
  EXPECT_TRUE(physics.OverlapSphere(Vector3(0), 4.0f, 1u << 3).empty());

  pooled->SetActive(true);
  std::vector<engine::Collider*> reused;
  EXPECT_EQ(physics.OverlapSphere(Vector3(0), 4.0f, reused, kEnemyMask), 4);
  FixedSteps(1);  // the same answer from the world's tables after a step
  EXPECT_EQ(physics.OverlapSphere(Vector3(0), 4.0f, reused, kEnemyMask), 4);
}

TEST_F(QueriesTest, OverlapFollowsBodiesAfterTheStepAndGivesOneResultPerCollider) {
  auto* go = Make("Walker", Vector3(10, 0, 0), 8);
  auto* capsule = go->AddComponent<engine::CapsuleCollider>();
  capsule->SetDirection(engine::CapsuleDirection::X);  // lying: three Box2D pieces
  capsule->SetRadius(0.5f);
  capsule->SetHeight(4);  // from x = 8 to 12
  Body(go, false)->SetVelocity(Vector3(-10, 0, 0));
  EXPECT_TRUE(physics.OverlapSphere(Vector3(7, 0, 0), 0.6f).empty());
  FixedSteps(5);  // 1 unit to the left: now from 7 to 11
  EXPECT_EQ(physics.OverlapSphere(Vector3(6.5f, 0, 0), 0.6f).size(), 1u);
  EXPECT_TRUE(physics.OverlapSphere(Vector3(6.5f, 0, 0), 0.4f).empty());
  EXPECT_EQ(physics.OverlapSphere(Vector3(9, 0, 0), 2.0f).size(), 1u);
}

TEST_F(QueriesTest, RaycastAllReturnsEveryHitNearestFirstWithTheFaceNormal) {
  auto* box = Make("Box", Vector3(0, 0, 0), 7);
  box->AddComponent<engine::BoxCollider>()->SetSize(Vector3(2, 2, 2));
  box->GetTransform()->SetEulerAngles(Vector3(0, 45, 0));
  Sphere(Make("Ball", Vector3(5, 0, 0.5f), 8), 0.5f, true);  // triggers are hit too
  Sphere(Make("Other", Vector3(3, 0, 0.5f), 9), 0.5f, false);
  Sphere(Make("Above", Vector3(4, 5, 0.5f), 8), 0.5f, false);

  const auto hits = physics.RaycastAll(Vector3(-10, 0, 0.5f), Vector3(1, 0, 0), 30, (1u << 7) | kEnemyMask);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider->GetGameObject()->GetName(), "Box");
  EXPECT_EQ(hits[1].collider->GetGameObject()->GetName(), "Ball");
  // The turned box shows the ray the face whose outward normal is (-1, 0, 1) / sqrt 2.
  const float s = std::sqrt(0.5f);
  EXPECT_NEAR(hits[0].normal.x, -s, 1e-4f);
  EXPECT_NEAR(hits[0].normal.z, s, 1e-4f);
  EXPECT_NEAR(hits[0].point.x, -(1 - 0.5f * s) / s, 1e-3f);
  EXPECT_NEAR(hits[0].distance, hits[0].point.x + 10, 1e-3f);
  EXPECT_NEAR(hits[1].point.x, 5 - std::sqrt(0.25f - 0.0f), 1e-3f);
  EXPECT_NEAR(hits[1].normal.x, -1, 1e-4f);

  EXPECT_EQ(physics.RaycastAll(Vector3(-10, 0, 0.5f), Vector3(1, 0, 0), 8).size(), 0u) << "too short";
  const auto fromInside = physics.RaycastAll(Vector3(0, 0, 0.5f), Vector3(1, 0, 0), 30, (1u << 7) | kEnemyMask);
  ASSERT_EQ(fromInside.size(), 1u) << "a ray starting inside a shape does not hit it";
  EXPECT_EQ(fromInside[0].collider->GetGameObject()->GetName(), "Ball");
}

TEST_F(QueriesTest, StraightDownRayMeetsTheTopFace) {
  auto* ground = Make("Ground", Vector3(0, -0.5f, 0), 13);
  ground->AddComponent<engine::BoxCollider>()->SetSize(Vector3(50, 1, 50));
  const auto hits = physics.RaycastAll(Vector3(3, 10, 3), Vector3(0, -1, 0), 20);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_NEAR(hits[0].point.y, 0.0f, 1e-5f);
  EXPECT_NEAR(hits[0].distance, 10.0f, 1e-5f);
  EXPECT_EQ(hits[0].normal, Vector3(0, 1, 0));
  EXPECT_TRUE(physics.RaycastAll(Vector3(3, 10, 3), Vector3(0, -1, 0), 5).empty());
}

}  // namespace

namespace {

// A box far larger than the rest (a level's ground, a long wall) is kept in
// Box2D as several tiles; to every query and contact it is still one shape.
TEST_F(QueriesTest, ALargeBoxActsAsOneShapeEverywhere) {
  auto* wall = Make("Wall", Vector3(0, 0, 0), 7);
  wall->AddComponent<engine::BoxCollider>()->SetSize(Vector3(96, 2, 40));
  wall->GetTransform()->SetEulerAngles(Vector3(0, 30, 0));
  auto* probe = Make("Probe", Vector3(-60, 0, 0), 10);
  Body(probe, true);
  Sphere(probe, 0.3f, true);
  auto* log = probe->AddComponent<test::ContactLog>();
  FixedSteps();

  EXPECT_EQ(physics.OverlapSphere(Vector3(0, 0, 0), 30, 1u << 7).size(), 1u);
  const auto across = physics.RaycastAll(Vector3(-80, 0, 0), Vector3(1, 0, 0), 200, 1u << 7);
  ASSERT_EQ(across.size(), 1u) << "one hit for the whole box";
  EXPECT_TRUE(physics.RaycastAll(Vector3(5, 0, 1), Vector3(1, 0, 0), 200, 1u << 7).empty())
      << "no hit from inside, where the ray crosses from tile to tile";

  // A trigger crossing the whole box, over many tile seams: one enter, one exit.
  probe->GetComponent<engine::Rigidbody>()->SetVelocity(Vector3(30, 0, 0));
  for (int i = 0; i < 200; ++i) FixedSteps();
  EXPECT_EQ(log->enter["Wall"], 1);
  EXPECT_EQ(log->exit["Wall"], 1);
}

}  // namespace
