// Trigger enter, stay and exit across fixed steps: counts on both sides,
// objects leaving and coming back as pooled objects do, heights, the layer
// matrix, and callbacks that change the world while contacts are delivered.

#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsFixture.h"
#include "engine/core/Random.h"
#include "engine/physics/ShapeOverlap.h"

namespace {

using engine::Vector3;

class TriggerContactsTest : public test::PhysicsFixture {
 protected:
  // A trigger zone A at the origin and a solid kinematic ball B far away.
  void SetUp() override {
    a = Make("A", Vector3(0, 0, 0));
    Sphere(a, 0.5f, true);
    logA = a->AddComponent<test::ContactLog>();
    b = Make("B", Vector3(5, 0, 0));
    Sphere(b, 0.5f, false);
    rbB = Body(b, true);
    logB = b->AddComponent<test::ContactLog>();
  }
  void Touch() { rbB->SetPosition(Vector3(0.6f, 0, 0)); }
  void Part() { rbB->SetPosition(Vector3(5, 0, 0)); }

  engine::GameObject* a = nullptr;
  engine::GameObject* b = nullptr;
  engine::Rigidbody* rbB = nullptr;
  test::ContactLog* logA = nullptr;
  test::ContactLog* logB = nullptr;
};

TEST_F(TriggerContactsTest, EnterOnceStayEveryStepExitOnceOnBothSides) {
  FixedSteps(2);
  EXPECT_TRUE(logA->events.empty());

  Touch();
  FixedSteps(3);
  for (test::ContactLog* log : {logA, logB}) {
    const std::string other = log == logA ? "B" : "A";
    EXPECT_EQ(log->enter[other], 1);
    EXPECT_EQ(log->stay[other], 3) << "stay comes on every step while touching, the first included";
    EXPECT_EQ(log->exit[other], 0);
  }
  EXPECT_EQ(logA->events.front(), "enter:B");

  Part();
  FixedSteps(2);
  EXPECT_EQ(logA->exit["B"], 1);
  EXPECT_EQ(logB->exit["A"], 1);
  EXPECT_EQ(logA->stay["B"], 3);
  EXPECT_EQ(physics.TriggerPairCount(), 0) << "finished pairs are dropped";
}

// Hears enter and exit, not stay.
class EnterExitLog : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider&) override { events.push_back("enter"); }
  void OnTriggerExit(engine::Collider&) override { events.push_back("exit"); }
  std::vector<std::string> events;
};

TEST_F(TriggerContactsTest, CallsReachListenersOnlyAndOnesAddedDuringAContact) {
  // C: a trigger whose object listens to nothing, touching B.
  auto* c = Make("C", Vector3(5.6f, 0, 0));
  Sphere(c, 0.5f, true);
  FixedSteps(2);
  EXPECT_EQ(logB->enter["C"], 1);
  EXPECT_EQ(logB->stay["C"], 2) << "the side that listens hears every step";

  // Listeners come while the contact lasts: they hear its later steps and its end.
  auto* plain = c->AddComponent<EnterExitLog>();
  auto* late = c->AddComponent<test::ContactLog>();
  FixedSteps(2);
  EXPECT_EQ(late->stay["B"], 2);
  EXPECT_EQ(late->enter["B"], 0);
  EXPECT_TRUE(plain->events.empty());
  EXPECT_EQ(logB->stay["C"], 4);

  rbB->SetPosition(Vector3(-5, 0, 0));
  FixedSteps(1);
  EXPECT_EQ(plain->events, (std::vector<std::string>{"exit"}));
  EXPECT_EQ(late->exit["B"], 1);
  EXPECT_EQ(logB->exit["C"], 1);

  // A fresh contact: the enter and exit only listener hears both, and no stay is asked of it.
  rbB->SetPosition(Vector3(5, 0, 0));
  FixedSteps(2);
  EXPECT_EQ(plain->events, (std::vector<std::string>{"exit", "enter"}));
  EXPECT_EQ(late->stay["B"], 4);
}

TEST_F(TriggerContactsTest, RestingTriggersUnderASharedParentNoticeWhenAnAncestorMoves) {
  // Pick-ups at rest under one pool root, itself under a scene root, far from A.
  auto* root = Make("Root", Vector3(0, 0, 0));
  auto* pool = Make("Pool", Vector3(100, 0, 0));
  pool->GetTransform()->SetParent(root->GetTransform(), true);
  const char* names[] = {"C0", "C1", "C2"};
  for (int i = 0; i < 3; ++i) {
    auto* c = Make(names[i], Vector3(100, 0, 3.0f * i));
    c->GetTransform()->SetParent(pool->GetTransform(), true);
    Sphere(c, 0.5f, true);
  }
  FixedSteps(3);
  EXPECT_TRUE(logA->events.empty());

  pool->GetTransform()->SetLocalPosition(Vector3(0, 0, 0));  // C0 onto A
  FixedSteps(1);
  EXPECT_EQ(logA->enter["C0"], 1) << "the pool root moved";
  FixedSteps(2);
  root->GetTransform()->SetLocalPosition(Vector3(0, 0, -3));  // C1 onto A, C0 away
  FixedSteps(1);
  EXPECT_EQ(logA->exit["C0"], 1) << "the scene root moved";
  EXPECT_EQ(logA->enter["C1"], 1);
  EXPECT_EQ(logA->enter["C2"], 0);
}

TEST_F(TriggerContactsTest, EnterComesWithTheStepThatBringsTheShapesTogether) {
  rbB->SetPosition(Vector3(2.05f, 0, 0));
  rbB->SetVelocity(Vector3(-5, 0, 0));  // 0.1 per step: touching from x < 1
  FixedSteps(10);                       // at 1.05
  EXPECT_EQ(logA->enter["B"], 0);
  FixedSteps(1);                        // at 0.95
  EXPECT_EQ(logA->enter["B"], 1);
  EXPECT_NEAR(b->GetTransform()->GetPosition().x, 0.95f, 1e-4f);
}

TEST_F(TriggerContactsTest, ATriggerMovedToAnotherCarrierMeetsItsOldOneAndNotItsNewOne) {
  // Shapes carried by one body never meet: which body carries a trigger
  // follows its parent, also when the trigger itself has not moved.
  auto* c = Make("C", Vector3(1.2f, 0, 0));
  Sphere(c, 0.5f, false);
  Body(c, true);
  auto* probe = Make("Probe", Vector3(0.6f, 0, 0));
  Sphere(probe, 0.3f, true);
  auto* log = probe->AddComponent<test::ContactLog>();
  Touch();  // B at 0.6: the probe lies in both B and C
  probe->GetTransform()->SetParent(b->GetTransform(), true);
  FixedSteps(2);
  EXPECT_EQ(log->enter["C"], 1);
  EXPECT_EQ(log->enter["B"], 0);

  probe->GetTransform()->SetParent(c->GetTransform(), true);
  FixedSteps(2);
  EXPECT_EQ(log->exit["C"], 1);
  EXPECT_EQ(log->enter["B"], 1);
}

TEST_F(TriggerContactsTest, NothingHappensWhileTimeIsFrozen) {
  Touch();
  engine::Time::SetTimeScale(0);
  Step(10);
  EXPECT_TRUE(logA->events.empty());
  engine::Time::SetTimeScale(1);
  FixedSteps(1);
  EXPECT_EQ(logA->enter["B"], 1);
}

// The ways a pooled object leaves the simulation and comes back.
struct Leave {
  const char* name;
  void (*leave)(engine::GameObject* b);
  void (*rejoin)(engine::GameObject* b);
};

class LeavingTest : public TriggerContactsTest, public ::testing::WithParamInterface<Leave> {};

TEST_P(LeavingTest, PartnerGetsOneExitAndTheReturnIsAFreshEnter) {
  Touch();
  FixedSteps(2);
  GetParam().leave(b);
  FixedSteps(2);
  EXPECT_EQ(logA->exit["B"], 1) << "the partner hears that B left";
  EXPECT_EQ(logB->exit["A"], 0) << "B's own life ended; it gets no exit";
  EXPECT_EQ(logA->stay["B"], 2);

  GetParam().rejoin(b);
  FixedSteps(1);
  EXPECT_EQ(logA->enter["B"], 2);
  EXPECT_EQ(logB->enter["A"], 2);
  EXPECT_EQ(logA->exit["B"], 1);
  EXPECT_EQ(logB->exit["A"], 0);
}

TEST_P(LeavingTest, LeavingAndReturningBetweenStepsGivesExitThenEnterWithoutStaleExit) {
  Touch();
  FixedSteps(1);
  logA->events.clear();
  logB->events.clear();
  GetParam().leave(b);
  GetParam().rejoin(b);
  FixedSteps(1);
  EXPECT_EQ(logA->events, (std::vector<std::string>{"exit:B", "enter:B", "stay:B"}));
  EXPECT_EQ(logB->events, (std::vector<std::string>{"enter:A", "stay:A"}));
}

TEST_P(LeavingTest, ReturningElsewhereEndsTheOldContactOnly) {
  Touch();
  FixedSteps(1);
  GetParam().leave(b);
  b->GetTransform()->SetPosition(Vector3(10, 0, 0));
  GetParam().rejoin(b);
  FixedSteps(2);
  EXPECT_EQ(logA->enter["B"], 1);
  EXPECT_EQ(logA->exit["B"], 1);
  EXPECT_EQ(logB->exit["A"], 0);
  EXPECT_EQ(logB->enter["A"], 1);
}

engine::GameObject* ParentOf(engine::GameObject* b) {
  // Moves B under a parent on first use, so that the parent can be switched.
  if (!b->GetTransform()->GetParent()) {
    auto* parent = engine::GameObject::Create("Parent");
    b->GetTransform()->SetParent(parent->GetTransform(), true);
  }
  return b->GetTransform()->GetParent()->GetGameObject();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeavingTest,
    ::testing::Values(
        Leave{"DeactivateObject", [](engine::GameObject* b) { b->SetActive(false); },
              [](engine::GameObject* b) { b->SetActive(true); }},
        Leave{"DisableCollider", [](engine::GameObject* b) { b->GetComponent<engine::Collider>()->SetEnabled(false); },
              [](engine::GameObject* b) { b->GetComponent<engine::Collider>()->SetEnabled(true); }},
        Leave{"DeactivateParent", [](engine::GameObject* b) { ParentOf(b)->SetActive(false); },
              [](engine::GameObject* b) { ParentOf(b)->SetActive(true); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerContactsTest, DestroyedPartnerEndsTheContactQuietly) {
  Touch();
  FixedSteps(1);
  engine::Destroy(b);
  FixedSteps(3);
  EXPECT_EQ(logA->exit.count("B"), 0u) << "a destroyed collider cannot be named in an exit";
  EXPECT_EQ(logA->stay["B"], 2) << "the object goes at the end of the frame, after its fixed step";
  EXPECT_EQ(physics.TriggerPairCount(), 0);
  EXPECT_EQ(physics.ColliderCount(), 1);
}

// Deactivates whatever it touches and asks the world a question meanwhile.
class Grabber : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override {
    found = static_cast<int>(engine::PhysicsWorld::Find()->OverlapSphere(Vector3(0), 2.0f).size());
    other.GetGameObject()->SetActive(false);
  }
  int found = -1;
};

TEST_F(TriggerContactsTest, CallbacksMayQueryAndDeactivateDuringDelivery) {
  auto* grabber = a->AddComponent<Grabber>();
  Touch();
  FixedSteps(1);
  EXPECT_EQ(grabber->found, 2) << "the world answers queries from inside a callback";
  EXPECT_FALSE(b->IsActiveSelf());
  EXPECT_EQ(logB->stay["A"], 0) << "no more callbacks reach an object deactivated meanwhile";
  FixedSteps(1);
  EXPECT_EQ(logA->enter["B"], 1);
  EXPECT_EQ(logA->exit["B"], 1);
  EXPECT_EQ(logB->exit["A"], 0);
}

// Switches its trigger on for exactly one fixed step, the way a damage area
// strikes, and counts whom it touched.
class Strike : public engine::Component {
 public:
  void Fire() { StartCoroutine(Run()); }
  engine::Routine Run() {
    GetComponent<engine::Collider>()->SetEnabled(true);
    co_await engine::WaitForFixedUpdate{};
    GetComponent<engine::Collider>()->SetEnabled(false);
  }
  void OnTriggerEnter(engine::Collider& other) override { hit.push_back(other.GetGameObject()->GetName()); }
  std::vector<std::string> hit;
};

TEST_F(TriggerContactsTest, ATriggerOnForOneStepTouchesWhatIsInsideOnce) {
  auto* area = Make("Area", Vector3(10, 0, 0));
  Sphere(area, 2.0f, true)->SetEnabled(false);
  auto* strike = area->AddComponent<Strike>();
  for (int i = 0; i < 3; ++i) {
    auto* enemy = Make(std::string("E").append(std::to_string(i)), Vector3(9.0f + i, 0, 0.5f));
    Sphere(enemy, 0.4f, false);
    Body(enemy, false);
  }
  FixedSteps(2);
  strike->Fire();
  FixedSteps(3);
  std::sort(strike->hit.begin(), strike->hit.end());
  EXPECT_EQ(strike->hit, (std::vector<std::string>{"E0", "E1", "E2"}));
  strike->Fire();  // the next strike hits them again
  FixedSteps(1);
  EXPECT_EQ(strike->hit.size(), 6u);
}

class HeightsTest : public TriggerContactsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HeightsTest, HeightRangesMustOverlap) {
  // A thrown flask falling onto the ground box, whose top is at height 0.
  auto* ground = Make("Ground", Vector3(0, -0.5f, 0));
  auto* box = ground->AddComponent<engine::BoxCollider>();
  box->SetSize(Vector3(200, 1, 200));
  box->SetIsTrigger(GetParam());
  auto* flask = Make("Flask", Vector3(3, 2, 3));
  Sphere(flask, 0.25f, true);
  Body(flask, true)->SetVelocity(Vector3(0, -5, 0));  // 0.1 down per step
  auto* log = flask->AddComponent<test::ContactLog>();

  FixedSteps(17);  // bottom at 2 - 1.7 - 0.25 = 0.05: still above
  EXPECT_EQ(log->enter["Ground"], 0);
  FixedSteps(1);   // bottom at -0.05
  EXPECT_EQ(log->enter["Ground"], 1);
  EXPECT_NEAR(flask->GetTransform()->GetPosition().y, 0.2f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Ground, HeightsTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Trigger" : "Solid"; });

class TriggerCrowdTest : public test::PhysicsFixture {};

TEST_F(TriggerCrowdTest, FindsTheSamePairsAsTestingEveryPair) {
  // A few hundred triggers of mixed shapes, sizes and turns, one of them
  // huge: the grid must miss no pair and report none twice.
  engine::Random::InitState(11);
  std::vector<engine::Collider*> all;
  std::vector<test::ContactLog*> logs;
  for (int i = 0; i < 300; ++i) {
    auto* go = Make(std::string("T").append(std::to_string(i)), Vector3(engine::Random::Range(-20.0f, 20.0f), 0,
                                                      engine::Random::Range(-20.0f, 20.0f)));
    go->GetTransform()->SetEulerAngles(Vector3(0, engine::Random::Range(0.0f, 360.0f), 0));
    engine::Collider* c;
    if (i % 3 == 0) {
      auto* box = go->AddComponent<engine::BoxCollider>();
      box->SetSize(Vector3(engine::Random::Range(0.2f, 3.0f), 1, engine::Random::Range(0.2f, 3.0f)));
      c = box;
    } else {
      c = Sphere(go, i == 1 ? 15.0f : engine::Random::Range(0.1f, 1.5f), true);
    }
    c->SetIsTrigger(true);
    all.push_back(c);
    logs.push_back(go->AddComponent<test::ContactLog>());
  }
  FixedSteps(1);
  int expected = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    for (size_t j = i + 1; j < all.size(); ++j) {
      engine::ColliderShape a, b;
      all[i]->ComputeShape(a);
      all[j]->ComputeShape(b);
      expected += engine::ShapeOverlap::Shapes(a, b) ? 1 : 0;
    }
  }
  int enters = 0;
  for (auto* log : logs) {
    for (auto& [name, n] : log->enter) {
      EXPECT_EQ(n, 1) << "one enter per pair";
      enters += n;
    }
  }
  EXPECT_GT(expected, 300);
  EXPECT_EQ(enters, 2 * expected);
  EXPECT_EQ(physics.TriggerPairCount(), expected);
  FixedSteps(1);  // and again on the next step, all of them staying
  int stays = 0;
  for (auto* log : logs) {
    for (auto& [name, n] : log->stay) stays += n;
  }
  EXPECT_EQ(stays, 4 * expected);
}

TEST_F(TriggerCrowdTest, RestingTriggersStayInTouchAndMeetWhatMoves) {
  // A field of still triggers (pick-ups lying on the ground): after their
  // first steps they rest, asking nothing, and yet every pair among them
  // keeps touching, and what moves still meets them, arriving and leaving.
  engine::Random::InitState(12);
  std::vector<engine::GameObject*> field;
  std::vector<test::ContactLog*> logs;
  for (int i = 0; i < 200; ++i) {
    auto* go = Make(std::string("P").append(std::to_string(i)), Vector3(engine::Random::Range(-10.0f, 10.0f), 0,
                                                     engine::Random::Range(-10.0f, 10.0f)));
    Sphere(go, 0.6f, true);
    field.push_back(go);
    logs.push_back(go->AddComponent<test::ContactLog>());
  }
  auto stays = [&] {
    int n = 0;
    for (auto* log : logs) {
      for (auto& [name, k] : log->stay) n += k;
      log->stay.clear();
    }
    return n;
  };
  FixedSteps(3);
  const int pairs = physics.TriggerPairCount();
  ASSERT_GT(pairs, 20);
  stays();
  FixedSteps(4);
  EXPECT_EQ(physics.TriggerPairCount(), pairs);
  EXPECT_EQ(stays(), 4 * 2 * pairs) << "resting pairs stopped touching";
  std::vector<engine::Collider*> found;
  physics.OverlapSphere(field[7]->GetTransform()->GetPosition(), 0.1f, found);
  EXPECT_NE(std::find(found.begin(), found.end(), field[7]->GetComponent<engine::Collider>()), found.end())
      << "queries miss resting triggers";

  // A moving trigger and a moving solid come onto one resting trigger.
  const Vector3 spot = field[0]->GetTransform()->GetPosition();
  auto* probe = Make("Probe", spot + Vector3(0, 0, 30));
  Sphere(probe, 0.2f, true);
  engine::Rigidbody* probeBody = Body(probe, true);
  auto* ball = Make("Ball", spot + Vector3(0, 0, -30));
  Sphere(ball, 0.2f, false);
  engine::Rigidbody* ballBody = Body(ball, true);
  FixedSteps(2);
  probeBody->SetPosition(spot + Vector3(0.3f, 0, 0));
  ballBody->SetPosition(spot - Vector3(0.3f, 0, 0));
  FixedSteps(1);
  EXPECT_EQ(logs[0]->enter["Probe"], 1);
  EXPECT_EQ(logs[0]->enter["Ball"], 1);
  // Both stand there now: still touching, step after step.
  logs[0]->stay.clear();
  FixedSteps(3);
  EXPECT_EQ(logs[0]->stay["Probe"], 3);
  EXPECT_EQ(logs[0]->stay["Ball"], 3);
  // The resting trigger itself walks off: every contact of it ends.
  field[0]->GetTransform()->SetPosition(spot + Vector3(0, 0, 60));
  FixedSteps(1);
  EXPECT_EQ(logs[0]->exit["Probe"], 1);
  EXPECT_EQ(logs[0]->exit["Ball"], 1);
}

TEST_F(TriggerContactsTest, LayerMatrixKeepsLayersApartAndCanJoinThemAgain) {
  a->SetLayer(8);
  b->SetLayer(9);
  physics.IgnoreLayerCollision(8, 9);
  EXPECT_TRUE(physics.GetIgnoreLayerCollision(9, 8));
  Touch();
  FixedSteps(2);
  EXPECT_TRUE(logA->events.empty());

  physics.IgnoreLayerCollision(8, 9, false);
  FixedSteps(1);
  EXPECT_EQ(logA->enter["B"], 1);

  b->SetLayer(10);  // a layer change takes effect at the next step
  physics.IgnoreLayerCollision(8, 10);
  FixedSteps(2);
  EXPECT_EQ(logA->exit["B"], 1);
}

}  // namespace
