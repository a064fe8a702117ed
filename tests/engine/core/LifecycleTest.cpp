// The lifecycle order, recorded by a component that logs its callbacks.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "support/EngineFixture.h"

namespace {

// Builds small scenes, advances them with Step and compares the exact list of callbacks with the
// expected one. A Recorder writes its tag and the callback's name into the vector that g_log
// points at, which the fixture aims at its own log before a test and sets to null after it.
// Clearing the log between phases makes a comparison cover just the calls since then. The
// fixed-step test counts calls instead of using the log.
std::vector<std::string>* g_log = nullptr;
const char* g_nextTag = "R";  // the tag a new Recorder takes (it records from Awake on)

class Recorder : public engine::Component {
 public:
  void Awake() override { Rec("Awake"); }
  void OnEnable() override { Rec("OnEnable"); }
  void Start() override { Rec("Start"); }
  void FixedUpdate() override { Rec("FixedUpdate"); }
  void Update() override { Rec("Update"); }
  void LateUpdate() override { Rec("LateUpdate"); }
  void OnDisable() override { Rec("OnDisable"); }
  void OnDestroy() override { Rec("OnDestroy"); }
  // Copied at construction, so a later change of g_nextTag leaves existing recorders alone.
  std::string tag = g_nextTag;

 private:
  void Rec(const char* what) {
    // A callback that comes once TearDown has nulled the pointer is dropped instead of written to
    // the finished test's vector.
    if (g_log) g_log->push_back(tag + ":" + what);
  }
};

class LifecycleTest : public test::EngineFixture {
 protected:
  void SetUp() override { g_log = &log; }
  void TearDown() override { g_log = nullptr; }
  std::vector<std::string> log;
};

TEST_F(LifecycleTest, FollowsTheDocumentedOrderFromCreationToDestruction) {
  auto* go = engine::GameObject::Create("A");
  go->AddComponent<Recorder>();
  EXPECT_EQ(log, (std::vector<std::string>{"R:Awake", "R:OnEnable"}));

  log.clear();
  Step(1, 0.02f);  // exactly one fixed step
  EXPECT_EQ(log, (std::vector<std::string>{"R:Start", "R:FixedUpdate", "R:Update", "R:LateUpdate"}));

  log.clear();
  engine::Destroy(go);
  EXPECT_TRUE(log.empty()) << "destruction waits for the end of the frame";
  // A zero-length frame runs no fixed step, which is why FixedUpdate is missing below while Update
  // and LateUpdate still reach the doomed object.
  Step(1, 0.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"R:Update", "R:LateUpdate", "R:OnDisable", "R:OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectsWaitForAwakeAndDisabledComponentsGetNoUpdates) {
  auto* go = engine::GameObject::Create("A");
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>();
  Step();
  EXPECT_TRUE(log.empty());

  go->SetActive(true);
  Step(1, 0.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"R:Awake", "R:OnEnable", "R:Start", "R:Update", "R:LateUpdate"}));

  log.clear();
  r->SetEnabled(false);
  Step(1, 0.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"R:OnDisable"}));

  log.clear();
  r->SetEnabled(true);
  Step(1, 0.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"R:OnEnable", "R:Update", "R:LateUpdate"})) << "Start runs once";
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheWholeSubtree) {
  auto* parent = engine::GameObject::Create("P");
  auto* child = engine::GameObject::Create("C", parent->GetTransform());
  g_nextTag = "C";
  child->AddComponent<Recorder>();
  g_nextTag = "R";
  log.clear();
  parent->SetActive(false);
  EXPECT_FALSE(child->IsActiveInHierarchy());
  // The child's own flag is untouched; just the combined state follows the parent.
  EXPECT_TRUE(child->IsActiveSelf());
  EXPECT_EQ(log, (std::vector<std::string>{"C:OnDisable"}));
  parent->SetActive(true);
  EXPECT_TRUE(child->IsActiveInHierarchy());
}

TEST_F(LifecycleTest, ObjectsCreatedDuringUpdateStartOnTheNextFrame) {
  class Spawner : public engine::Component {
   public:
    void Update() override {
      if (!spawned) {
        spawned = true;
        g_nextTag = "B";
        // Awake and OnEnable run inside AddComponent, so the tag has to be set before this call.
        engine::GameObject::Create("B")->AddComponent<Recorder>();
        g_nextTag = "R";
      }
    }
    bool spawned = false;
  };
  engine::GameObject::Create("A")->AddComponent<Spawner>();
  Step(1, 0.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"B:Awake", "B:OnEnable"}));
  log.clear();
  Step(1, 0.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"B:Start", "B:Update", "B:LateUpdate"}));
}

TEST_F(LifecycleTest, TheFixedStepFollowsGameTimeWithAClampAndACap) {
  struct Counter : engine::Component {
    void FixedUpdate() override { ++steps; }
    int steps = 0;
  };
  auto* c = engine::GameObject::Create("A")->AddComponent<Counter>();
  Step(1, 0.0f);  // Start
  c->steps = 0;
  Step(10, 0.01f);  // 0.1 s of game time = 5 fixed steps
  EXPECT_EQ(c->steps, 5);

  c->steps = 0;
  engine::Time::SetTimeScale(0);
  Step(10, 0.05f);
  EXPECT_EQ(c->steps, 0) << "a frozen game steps nothing and builds nothing up";
  engine::Time::SetTimeScale(1);
  // Time hoarded while frozen would come out as fixed steps here, as this frame adds none of its
  // own.
  Step(1, 0.0f);
  EXPECT_EQ(c->steps, 0);

  c->steps = 0;
  // 1/3 s holds 16 whole steps of 0.02 s, so the cap decides the count, not the clamp.
  Step(1, 5.0f);  // a long hitch: clamped to 1/3 s, capped at 8 steps
  EXPECT_EQ(c->steps, engine::Time::State().maxFixedStepsPerFrame);
  c->steps = 0;
  // Of those 16 steps 8 were left undone; a kept remainder would run them now.
  Step(1, 0.0f);
  EXPECT_EQ(c->steps, 0) << "the dropped remainder is not carried over";
}

}  // namespace
