// Rigid bodies: velocity (height included), teleports, kinematic moves,
// bodies that gain a Rigidbody late, colliders carried by a parent's body,
// scale changes; and colliders and settings read from content files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "PhysicsFixture.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/physics/PhysicsSettings.h"

namespace {

using engine::Vector3;

// An empty fixture under its own name: it groups these tests into one suite and gives them the
// world and helpers of PhysicsFixture, and ContentTest builds on it.
class RigidbodyTest : public test::PhysicsFixture {};

// Each axis is checked apart, so a failure shows which one is off. The tolerance allows for
// rounding that adds up over repeated float steps.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(RigidbodyTest, VelocityMovesTheTransformOnAllThreeAxes) {
  auto* go = Make("Ball", Vector3(1, 2, 3));
  Sphere(go, 0.5f, false);
  auto* rb = Body(go, false);
  rb->SetVelocity(Vector3(1, 0.5f, -2));
  FixedSteps(10);
  // Ten steps of 0.02 s make 0.2 s, so the ball travels 0.2 * (1, 0.5, -2) = (0.2, 0.1, -0.4) from
  // (1, 2, 3).
  ExpectNear(go->GetTransform()->GetPosition(), Vector3(1.2f, 2.1f, 2.6f));
  ExpectNear(rb->GetVelocity(), Vector3(1, 0.5f, -2));
  ExpectNear(rb->GetPosition(), go->GetTransform()->GetPosition());
}

TEST_F(RigidbodyTest, SetPositionTeleportsAndMovePositionArrivesInOneStep) {
  auto* go = Make("Orb", Vector3(0, 0, 0));
  Sphere(go, 0.2f, true);
  auto* rb = Body(go, true);
  // No step runs before the next two checks: the teleport must reach both the transform and the
  // queries without one.
  rb->SetPosition(Vector3(4, 1, 4));
  ExpectNear(go->GetTransform()->GetPosition(), Vector3(4, 1, 4));
  EXPECT_EQ(physics.OverlapSphere(Vector3(4, 1, 4), 0.1f).size(), 1u) << "queries see the teleport at once";

  // Unlike SetPosition, the move needs a step to arrive. The three further steps below would show
  // a drift if any of its velocity were left over.
  rb->MovePosition(Vector3(5, 1.5f, 3));
  FixedSteps(1);
  ExpectNear(go->GetTransform()->GetPosition(), Vector3(5, 1.5f, 3));
  ExpectNear(rb->GetVelocity(), Vector3(0), 1e-5f);  // the move's velocity lasts one step
  FixedSteps(3);
  ExpectNear(go->GetTransform()->GetPosition(), Vector3(5, 1.5f, 3));
}

TEST_F(RigidbodyTest, CodeThatMovesTheTransformMovesTheBody) {
  auto* wall = Make("Wall", Vector3(0, 0, 0));
  // The wall has no Rigidbody, so the only thing that can move it is its transform.
  wall->AddComponent<engine::BoxCollider>();
  auto* probe = Make("Probe", Vector3(0, 0, 0));
  Sphere(probe, 0.1f, true);
  auto* log = probe->AddComponent<test::ContactLog>();
  FixedSteps(1);
  EXPECT_EQ(log->enter["Wall"], 1);
  wall->GetTransform()->SetPosition(Vector3(10, 0, 0));  // a static body moved by code
  FixedSteps(1);
  EXPECT_EQ(log->exit["Wall"], 1);
  EXPECT_EQ(physics.OverlapSphere(Vector3(10, 0, 0), 0.1f).size(), 1u);
}

TEST_F(RigidbodyTest, RigidbodyAddedAfterTheColliderTakesItAlong) {
  auto* go = Make("Late", Vector3(0, 0, 0));
  Sphere(go, 0.5f, false);
  // This step lets the world take in the sphere while it has no Rigidbody, which is the case under
  // test.
  FixedSteps(1);
  auto* rb = Body(go, false);
  rb->SetVelocity(Vector3(0, 0, 5));
  FixedSteps(10);
  ExpectNear(go->GetTransform()->GetPosition(), Vector3(0, 0, 1));
  // One body in all: the collider joined the new Rigidbody and left no second body behind.
  EXPECT_EQ(physics.BodyCount(), 1);

  // Only the Rigidbody is switched off, the sphere stays enabled. Had the old velocity lived on,
  // five steps would carry it to z = 1.5, and the query at z = 1 checks that the shape is still
  // there to be found.
  go->GetComponent<engine::Rigidbody>()->SetEnabled(false);  // static again, where it stands
  FixedSteps(5);
  ExpectNear(go->GetTransform()->GetPosition(), Vector3(0, 0, 1));
  EXPECT_EQ(physics.OverlapSphere(Vector3(0, 0, 1), 0.1f).size(), 1u);
}

// Three legs of ten steps at speed 5 cover 1 unit each. A velocity lost or applied twice at either
// handover would show as a wrong x at the end of the next leg.
TEST_F(RigidbodyTest, KeepsItsVelocityWhenItGainsOrLosesASolidCollider) {
  auto* go = Make("Shot", Vector3(0, 0, 0));
  Sphere(go, 0.2f, true);
  auto* rb = Body(go, false);
  rb->SetVelocity(Vector3(5, 0, 0));
  FixedSteps(10);  // moved by the world: only a trigger on it
  ExpectNear(go->GetTransform()->GetPosition(), Vector3(1, 0, 0));
  auto* shell = Sphere(go, 0.2f, false);  // now Box2D carries it
  FixedSteps(10);
  ExpectNear(go->GetTransform()->GetPosition(), Vector3(2, 0, 0));
  shell->SetEnabled(false);
  FixedSteps(10);
  ExpectNear(go->GetTransform()->GetPosition(), Vector3(3, 0, 0));
  ExpectNear(rb->GetVelocity(), Vector3(5, 0, 0));
}

TEST_F(RigidbodyTest, TriggerOnlyBodyLeftAtRestMovesAgainWhenToldTo) {
  // Write-backs pass over a trigger-only body at rest; each way of setting
  // it going again must still reach it.
  auto* go = Make("Crystal", Vector3(0, 0, 0));
  Sphere(go, 0.2f, true);
  auto* rb = Body(go, false);
  FixedSteps(3);
  // The three steps after this must not write the old resting position back over the one set here.
  go->GetTransform()->SetPosition(Vector3(2, 0, 0));  // code moves a resting one: it stays there
  FixedSteps(3);
  ExpectNear(go->GetTransform()->GetPosition(), Vector3(2, 0, 0));

  rb->SetVelocity(Vector3(0, 0, 5));
  FixedSteps(10);
  ExpectNear(go->GetTransform()->GetPosition(), Vector3(2, 0, 1));

  rb->SetVelocity(Vector3(0));
  FixedSteps(3);
  // The body is not kinematic, yet the move must still wake it and arrive within one step.
  rb->MovePosition(Vector3(4, 0, 1));
  FixedSteps(1);
  ExpectNear(go->GetTransform()->GetPosition(), Vector3(4, 0, 1));

  // At rest again, it gains a solid shape, is set going through Box2D, then
  // loses the shape: the world moves it on with that velocity.
  FixedSteps(3);
  auto* shell = Sphere(go, 0.2f, false);
  // The solid shape is taken up in this step, before the velocity is set, so that the velocity
  // goes through Box2D and has to be carried back when the shape is lost.
  FixedSteps(1);
  rb->SetVelocity(Vector3(5, 0, 0));
  FixedSteps(1);
  shell->SetEnabled(false);
  FixedSteps(10);
  // Speed 5 gives 0.1 per step: one step with the shell takes x from 4 to 4.1, ten more without it
  // to 5.1.
  ExpectNear(go->GetTransform()->GetPosition(), Vector3(5.1f, 0, 1));
}

TEST_F(RigidbodyTest, ChildColliderRidesOnTheParentsBodyAndFollowsItsScale) {
  auto* hero = Make("Hero", Vector3(0, 0, 0));
  auto* rb = Body(hero, false);
  auto* ring = engine::GameObject::Create("Ring", hero->GetTransform());
  ring->GetTransform()->SetLocalPosition(Vector3(2, 0, 0));
  auto* ringShape = Sphere(ring, 1.0f, true);
  auto* target = Make("Target", Vector3(4.1f, 0, 0));  // from 3.9 to 4.3
  Sphere(target, 0.2f, true);
  auto* log = target->AddComponent<test::ContactLog>();

  FixedSteps(1);
  EXPECT_EQ(physics.BodyCount(), 1) << "the ring rides on the hero's body; the trigger target needs none";
  EXPECT_EQ(ringShape->GetAttachedRigidbody(), rb);
  // Here the ring reaches from x = 1 to 3, short of the target's near edge at 3.9.
  EXPECT_EQ(log->enter.count("Ring"), 0u);

  // The centre stays at x = 2 while the radius doubles to 2, so the ring now reaches 4 and
  // overlaps the target.
  ring->GetTransform()->SetLocalScale(Vector3(2, 2, 2));  // the magnet grows
  FixedSteps(1);
  EXPECT_EQ(log->enter["Ring"], 1);

  // Five steps at -10 move the hero to x = -1 and the ring's centre to 1. Its edge falls back to
  // 3, which ends the contact.
  rb->SetVelocity(Vector3(-10, 0, 0));
  FixedSteps(5);
  EXPECT_EQ(log->exit["Ring"], 1);
  ExpectNear(ring->GetTransform()->GetPosition(), Vector3(1, 0, 0), 1e-3f);
}

// Content files in a scratch folder, read through the asset database.
class ContentTest : public RigidbodyTest {
 protected:
  ContentTest() {
    // The test's name is part of the path, so the tests of this suite don't share a folder.
    root = std::filesystem::temp_directory_path() /
           ("hf_physics_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Write opens its files with ofstream, which doesn't create folders, so they must exist first.
    std::filesystem::create_directories(root / "templates");
    std::filesystem::create_directories(root / "config");
    db.SetRoots({root.string()});
  }
  ~ContentTest() override {
    db.Clear();
    std::filesystem::remove_all(root);
  }
  // The stream is a temporary that closes at the end of the statement, so the text is on file
  // before a following Load reads it.
  void Write(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }

  std::filesystem::path root;
  engine::AssetDatabase db;
};

TEST_F(ContentTest, TemplateCopiesKeepTheirShapesAndBodies) {
  Write("templates/bat.json", R"({"$type": "Template", "root": {"name": "Bat", "layer": 8,
    "components": [{"$type": "Rigidbody", "freezeRotation": true, "mass": 2},
                   {"$type": "CapsuleCollider", "radius": 0.3, "height": 1.5, "center": [0, 0.75, 0]},
                   {"$type": "SphereCollider", "radius": 0.75, "isTrigger": true}]}})");
  engine::LoadReport report;
  auto bat = db.Load<engine::Template>("templates/bat.json", report);
  ASSERT_TRUE(bat) << (report.Empty() ? "" : report.Issues()[0].ToString());
  EXPECT_TRUE(report.Empty());
  auto* one = engine::Instantiate(bat->Root());
  auto* two = engine::Instantiate(bat->Root());
  one->GetTransform()->SetPosition(Vector3(0, 0, 0));
  two->GetTransform()->SetPosition(Vector3(1, 0, 0));
  // Both copies are called "Bat", but only this one has a log, so its count covers just the
  // contacts of this one with the other.
  auto* log = one->AddComponent<test::ContactLog>();
  FixedSteps(1);
  EXPECT_EQ(two->GetComponent<engine::SphereCollider>()->GetRadius(), 0.75f);
  // The copies stand 1 apart. The triggers reach 0.75 + 0.75 = 1.5, trigger and capsule 0.75 + 0.3
  // = 1.05, while the two capsules reach only 0.6 and don't touch.
  EXPECT_EQ(log->enter["Bat"], 3) << "one enter per pair of colliders: trigger-capsule both ways, trigger-trigger";
  // The probe's edge comes to 0.4 from either copy's axis, clear of the capsules' radius of 0.3.
  EXPECT_EQ(physics.OverlapSphere(Vector3(0.5f, 0.5f, 0), 0.1f, 1u << 8).size(), 2u) << "the two triggers";
}

TEST_F(ContentTest, BrokenFieldsAreReportedWithFileAndField) {
  Write("templates/broken.json", R"({"$type": "Template", "root": {"name": "Broken",
    "components": [{"$type": "SphereCollider", "radius": -1, "isTrigger": "yes"},
                   {"$type": "CapsuleCollider", "direction": "W"},
                   {"$type": "BoxCollider", "size": [1, -2, 1]}]}})");
  engine::LoadReport report;
  auto broken = db.Load<engine::Template>("templates/broken.json", report);
  ASSERT_TRUE(broken) << "loading goes on past the problems";
  EXPECT_TRUE(report.Contains("templates/broken.json"));
  // One entry for each kind of mistake: a negative number, a string in place of a bool, an unknown
  // direction name and a negative size component.
  for (const char* field : {"radius", "isTrigger", "direction", "size"}) {
    EXPECT_TRUE(report.Contains(field)) << field;
  }
  auto* copy = engine::Instantiate(broken->Root());
  // The radius of -1 was clamped to zero, not kept or replaced by a default.
  EXPECT_EQ(copy->GetComponent<engine::SphereCollider>()->GetRadius(), 0.0f);
  FixedSteps(1);  // the clamped shapes still step
}

TEST_F(ContentTest, PhysicsSettingsNameLayersAndReportUnknownOnes) {
  // Layer names are set through the class, not through db, so they would outlast this test; the
  // last line empties them again.
  engine::AssetDatabase::SetLayerNames({{"Enemy", 8}, {"Collectable", 9}});
  // The second pair gives its layer as the text "12", which is no known name and must be read as a
  // number.
  Write("config/physics.json", R"({"$type": "PhysicsSettings", "velocityIterations": 4,
    "ignoredLayerPairs": [{"a": "Enemy", "b": "Collectable"}, {"a": "Enemy", "b": "12"}]})");
  engine::LoadReport report;
  auto settings = db.Load<engine::PhysicsSettings>("config/physics.json", report);
  ASSERT_TRUE(settings);
  EXPECT_TRUE(report.Empty());
  physics.ApplySettings(*settings);
  // The file lists Enemy (8) first; asking with 9 first checks that a pair counts in both orders.
  EXPECT_TRUE(physics.GetIgnoreLayerCollision(9, 8));
  EXPECT_TRUE(physics.GetIgnoreLayerCollision(8, 12));
  EXPECT_FALSE(physics.GetIgnoreLayerCollision(8, 8));

  Write("config/bad_physics.json", R"({"$type": "PhysicsSettings",
    "ignoredLayerPairs": [{"a": "Enemy", "b": "Nowhere"}]})");
  engine::LoadReport bad;
  db.Load<engine::PhysicsSettings>("config/bad_physics.json", bad);
  EXPECT_TRUE(bad.HasErrors());
  EXPECT_TRUE(bad.Contains("config/bad_physics.json"));
  // The report must lead to the exact entry: the list's index and the side of the pair, along with
  // the unknown name itself.
  EXPECT_TRUE(bad.Contains("ignoredLayerPairs[0].b"));
  EXPECT_TRUE(bad.Contains("Nowhere"));
  engine::AssetDatabase::SetLayerNames({});
}

}  // namespace
