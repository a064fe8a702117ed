// Animators played by the render system in a real engine: transitions on
// bools and triggers, events at frames, the reset to the initial state and
// the restart of a pooled object.

#include <gtest/gtest.h>

#include "TestAtlas.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"  // complete before Archive.h reads object references
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/AnimationEvents.h"
#include "engine/render/Animator.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

namespace {

// Writes down the animation operations it is called for, with the clock of
// the state that called it.
class StepRecorder : public engine::Component {
 public:
  void Footstep() { calls.push_back({"Footstep", animator->GetStateTime()}); }
  // The string from the event's data becomes part of the recorded name, so the Walk event with
  // "left" is counted as "Landed:left". Landed takes the event as an argument while Footstep and
  // Died take none, so both shapes of handler are exercised.
  void Landed(const engine::AnimationEvent& e) { calls.push_back({"Landed:" + e.stringParameter, animator->GetStateTime()}); }
  void Died() { calls.push_back({"Died", animator->GetStateTime()}); }
  // Matches the whole recorded name: "Landed" alone would count nothing, because Landed appends a
  // colon and the string.
  int Count(const std::string& name) const {
    int n = 0;
    for (auto& c : calls) n += c.first == name;
    return n;
  }
  std::vector<std::pair<std::string, float>> calls;
  // Must be set before an event is called, since the handlers read the clock through it without a
  // null check.
  engine::Animator* animator = nullptr;
};

// Idle and Walk follow IsMoving; Walk can also go to Jump, which returns by exit time. Hit and Die
// are entered from the any-state list, and Die has no way out of its own, so it holds. The order
// inside Walk matters: with IsMoving false and Jump set, both conditions hold and the first one
// listed, Idle, is taken. Walk names an atlas animation where the other states list their frames.
// The tests count steps from the rates and key times here, so changing one shifts their expected
// numbers.
const char* kController = R"({
  "parameters": [ {"name": "IsMoving", "type": "Bool"}, {"name": "Hit", "type": "Trigger"},
                  {"name": "isDead", "type": "Trigger"}, {"name": "Jump", "type": "Trigger"} ],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "frames": ["idle_0", "idle_1"], "fps": 10,
     "transitions": [ {"to": "Walk", "conditions": [ {"parameter": "IsMoving"} ]} ]},
    {"name": "Walk", "animation": "walk",
     "events": [ {"frame": 0, "function": "Landed", "string": "left"}, {"frame": 2, "function": "Footstep"} ],
     "transitions": [ {"to": "Idle", "conditions": [ {"parameter": "IsMoving", "mode": "IfNot"} ]},
                      {"to": "Jump", "conditions": [ {"parameter": "Jump"} ]} ]},
    {"name": "Jump", "frames": ["idle_0"], "fps": 10, "loop": false,
     "transitions": [ {"to": "Walk", "hasExitTime": true} ]},
    {"name": "Hit", "frames": ["hit_0", "hit_1"], "fps": 10, "loop": false,
     "tracks": [ {"property": "scale.x", "keys": [[0, 1.5], [0.2, 1.5]]} ],
     "transitions": [ {"to": "Idle", "hasExitTime": true, "exitTime": 1} ]},
    {"name": "Die", "frames": ["die_0", "die_1", "die_2"], "fps": 10, "loop": false,
     "tracks": [ {"property": "color.a", "keys": [[0, 1], [0.5, 0]]},
                 {"path": "Shadow", "property": "position.y", "keys": [[0, 0], [0.5, -1]]} ],
     "events": [ {"frame": 2, "function": "Died"} ]}
  ],
  "anyState": [ {"to": "Die", "conditions": [ {"parameter": "isDead"} ]},
                {"to": "Hit", "conditions": [ {"parameter": "Hit"} ]} ]
})";

// A fresh fixture is built for each test, with the enemy, its components and a loaded controller
// ready before the test body runs, so no state or trigger carries over from one test to the next.
class AnimatorTest : public test::EngineFixture {
 protected:
  AnimatorTest()
      : atlas("units", {{"idle_0", {1, 0, 0, 1}}, {"idle_1", {1, 0, 0, 1}}, {"hit_0", {1, 1, 1, 1}},
                        {"hit_1", {1, 1, 1, 1}}, {"die_0", {0, 0, 1, 1}}, {"die_1", {0, 0, 1, 1}},
                        {"die_2", {0, 0, 1, 1}}, {"walk_0", {0, 1, 0, 1}}, {"walk_1", {0, 1, 0, 1}},
                        {"walk_2", {0, 1, 0, 1}}, {"walk_3", {0, 1, 0, 1}}},
              {{"walk", 4}}) {
    engine::RegisterRenderTypes();
    // These names have to match the "function" fields in kController, which refer to the handlers
    // by string.
    engine::AnimationEvents::Register<StepRecorder>("Footstep", &StepRecorder::Footstep);
    engine::AnimationEvents::Register<StepRecorder>("Landed", &StepRecorder::Landed);
    engine::AnimationEvents::Register<StepRecorder>("Died", &StepRecorder::Died);
    db.SetRoots({atlas.Root()});
    engine.AddSystem(&render);

    controller = std::make_shared<engine::AnimatorController>();
    engine::LoadReport report;
    db.LoadFields(*controller, engine::Json::parse(kController), "animators/enemy.json", report);
    // A constructor cannot use the ASSERT macros, which return on failure, so this expectation
    // reports the first issue and lets construction go on. A mistake in kController shows up here
    // before the tests fail in less obvious ways.
    EXPECT_TRUE(report.Empty()) << (report.Empty() ? "" : report.Issues()[0].ToString());

    enemy = engine::GameObject::Create("Enemy");
    // Die has a track with the path "Shadow", so the child needs exactly this name to be moved by
    // it.
    engine::GameObject::Create("Shadow", enemy->GetTransform());
    sprite = enemy->AddComponent<engine::SpriteRenderer>();
    recorder = enemy->AddComponent<StepRecorder>();
    animator = enemy->AddComponent<engine::Animator>();
    recorder->animator = animator;
    animator->SetController(engine::AssetRef<engine::AnimatorController>(controller, "animators/enemy.json"));
  }
  // The render system is a member of this fixture and is destroyed before the inherited engine, so
  // it has to leave the engine while both still exist.
  ~AnimatorTest() override { engine.RemoveSystem(&render); }

  // Frames of 0.05 s: the rates above land on whole frames.
  void Frames(int n) { Step(n, 0.05f); }

  test::TestAtlas atlas;
  engine::AssetDatabase db;
  engine::RenderSystem render;
  std::shared_ptr<engine::AnimatorController> controller;
  // Plain pointers that the fixture does not delete; a test that destroys one of these objects has
  // to replace the pointer before using it again.
  engine::GameObject* enemy = nullptr;
  engine::SpriteRenderer* sprite = nullptr;
  StepRecorder* recorder = nullptr;
  engine::Animator* animator = nullptr;
};

TEST_F(AnimatorTest, BoolsAndTriggersMoveBetweenStates) {
  // No step has run yet: setting the controller in the constructor is enough to enter Idle and put
  // its first frame on the renderer.
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle") << "starts in the default state at once";
  EXPECT_EQ(sprite->GetSpriteName(), "idle_0");
  Frames(2);
  EXPECT_EQ(sprite->GetSpriteName(), "idle_1") << "0.1 s at 10 frames a second";

  animator->SetBool("IsMoving", true);
  Frames(1);
  EXPECT_EQ(animator->GetCurrentStateName(), "Walk");
  EXPECT_EQ(sprite->GetSpriteName(), "walk_0") << "frames of an atlas animation";

  // A trigger that no transition of the current state uses waits for one.
  animator->SetBool("IsMoving", false);
  animator->SetTrigger("Jump");
  // Walk's conditions for Idle and for Jump both hold in this step. Idle is listed first and wins,
  // which leaves Jump unused.
  Frames(1);
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
  EXPECT_TRUE(animator->GetBool("Jump")) << "still set";
  animator->SetBool("IsMoving", true);
  // Two steps for two transitions: Idle to Walk on IsMoving, then Walk to Jump on the trigger that
  // was still waiting.
  Frames(2);
  EXPECT_EQ(animator->GetCurrentStateName(), "Jump");
  EXPECT_FALSE(animator->GetBool("Jump")) << "used up by the transition";
  // Jump is one frame at 10 a second, 0.1 s long, so three steps of 0.05 s are enough to pass its
  // end. IsMoving is still true, which keeps the animator in Walk afterwards.
  Frames(3);
  EXPECT_EQ(animator->GetCurrentStateName(), "Walk") << "after its length, by exit time";

  // An any-state trigger interrupts; the hit plays once and returns.
  animator->SetTrigger("Hit");
  Frames(1);
  EXPECT_EQ(animator->GetCurrentStateName(), "Hit");
  // Hit's scale track has the value 1.5 at both keys, so the value is the same wherever the clock
  // stands, including on the step that enters the state.
  EXPECT_FLOAT_EQ(enemy->GetTransform()->GetLocalScale().x, 1.5f);
  Frames(1);
  EXPECT_EQ(animator->GetCurrentStateName(), "Hit") << "a used trigger does not restart it";
  // Hit lasts 0.2 s and five steps have now run since it was entered, 0.25 s in all. It exits to
  // Idle, and as IsMoving is still true Walk may follow at once, so the check is just that Hit is
  // over.
  Frames(4);
  EXPECT_NE(animator->GetCurrentStateName(), "Hit");
  EXPECT_FLOAT_EQ(enemy->GetTransform()->GetLocalScale().x, 1.0f) << "leaving a state puts its values back";
}

TEST_F(AnimatorTest, EventsFireAtTheirFramesOncePerLap) {
  animator->SetBool("IsMoving", true);
  Frames(1);  // enters Walk (4 frames at 10 a second: a lap of 0.4 s)
  // Entering Walk leaves its clock at 0, so 18 steps of 0.05 s bring it to 0.9 s, a little over
  // two laps.
  Frames(18);
  // Landed at 0, 0.4, 0.8; Footstep at 0.2 and 0.6 (the clock stands at 0.9).
  ASSERT_EQ(recorder->Count("Landed:left"), 3);
  ASSERT_EQ(recorder->Count("Footstep"), 2);
  std::vector<float> footsteps;
  for (auto& [name, t] : recorder->calls) {
    // The state clock runs on across laps, so the remainder by the 0.4 s lap turns 0.6 back into
    // 0.2.
    if (name == "Footstep") footsteps.push_back(std::fmod(t, 0.4f));
  }
  // The tolerance is just over one step of 0.05 s, because an event may be called up to a step
  // after its exact time.
  for (float t : footsteps) EXPECT_NEAR(t, 0.2f, 0.051f) << "called in the frame that passes frame 2";

  // A state that does not loop calls its event once; disabled components are called too.
  recorder->SetEnabled(false);
  animator->SetTrigger("isDead");
  // Die's last frame starts at 0.2 s and 20 steps go far beyond it, so a repeated call of Died
  // would show in the count.
  Frames(20);
  EXPECT_EQ(recorder->Count("Died"), 1);
  EXPECT_EQ(sprite->GetSpriteName(), "die_2") << "holds the last frame";

  // Speed 0 stands still and calls nothing.
  animator->SetSpeed(0);
  const float t = animator->GetStateTime();
  Frames(5);
  // Compared exactly, since a clock that stands still must not change even by rounding.
  EXPECT_EQ(animator->GetStateTime(), t);
}

TEST_F(AnimatorTest, RebindAndReenableStartOverFromTheInitialState) {
  engine::Transform* shadow = enemy->GetTransform()->Find("Shadow");
  animator->SetBool("IsMoving", true);
  animator->SetTrigger("isDead");
  // If Die is entered on the first step, its clock reads 0.35 s here; straight lines between the
  // keys then give an alpha of 0.3 and a shadow y of -0.7, both past the halfway limits below.
  Frames(8);
  ASSERT_EQ(animator->GetCurrentStateName(), "Die");
  EXPECT_LT(sprite->GetColor().a, 0.5f);
  EXPECT_LT(shadow->GetLocalPosition().y, -0.5f);

  // Rebind takes effect at once: no step runs before the checks, which cover the state, the
  // parameters, the sprite and the child's position.
  animator->Rebind();
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
  EXPECT_FALSE(animator->GetBool("IsMoving")) << "parameters back at their defaults";
  EXPECT_FLOAT_EQ(sprite->GetColor().a, 1.0f) << "animated values as they were";
  EXPECT_FLOAT_EQ(shadow->GetLocalPosition().y, 0.0f);
  EXPECT_EQ(sprite->GetSpriteName(), "idle_0");

  // A pooled enemy: returned while dying, taken out again, it starts over.
  animator->SetTrigger("isDead");
  Frames(3);
  ASSERT_EQ(animator->GetCurrentStateName(), "Die");
  enemy->SetActive(false);
  Frames(2);
  enemy->SetActive(true);
  // Checked before another step, so the reset has to happen during reactivation itself, not on the
  // next update.
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
  EXPECT_FLOAT_EQ(sprite->GetColor().a, 1.0f);
  // A leftover isDead would send the animator back to Die within these steps. IsMoving was cleared
  // by Rebind, so nothing else leads out of Idle.
  Frames(10);
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle") << "no trigger is left over from the old life";
}

TEST_F(AnimatorTest, AnAnimatorLeftAloneKeepsShowingItsFramesOnTheRendererThatLives) {
  // Idle: two frames at 10 a second, nothing else to do, so the render
  // system's walk plays it from its clock alone.
  std::vector<std::string> shown;
  for (int i = 0; i < 8; ++i) {
    Frames(1);
    shown.push_back(sprite->GetSpriteName());
  }
  // The clock reads 0.05 s after the first step and 0.4 s after the last. The frame is the clock
  // times 10, rounded down, modulo 2: 0.05 gives idle_0, 0.1 and 0.15 give idle_1, and 0.2 wraps
  // to idle_0.
  const std::vector<std::string> expected = {"idle_0", "idle_1", "idle_1", "idle_0",
                                             "idle_0", "idle_1", "idle_1", "idle_0"};
  EXPECT_EQ(shown, expected);
  // Two laps of 0.2 s have passed, and the clock shows their sum instead of starting again at each
  // lap.
  EXPECT_NEAR(animator->GetStateTime(), 0.4f, 1e-5f);

  // Its renderer goes while it plays on; a new one is found at the next
  // frame boundary and shown on.
  engine::Destroy(sprite);
  Frames(3);
  // The new renderer arrives at 0.55 s, in the middle of a frame. Three more steps cross the
  // boundaries at 0.6 and 0.7 s, and the second one shows idle_1.
  sprite = enemy->AddComponent<engine::SpriteRenderer>();
  Frames(3);
  EXPECT_EQ(sprite->GetSpriteName(), "idle_1") << "at 0.7 s";
  animator->SetBool("IsMoving", true);
  Frames(1);
  EXPECT_EQ(sprite->GetSpriteName(), "walk_0");
}

TEST_F(AnimatorTest, BrokenControllersAreReportedWithTheirFields) {
  const char* broken = R"({
    "parameters": [ {"name": "Hit", "type": "Trigger"}, {"name": "Speed", "type": "Float"} ],
    "states": [ {"name": "Idle", "frames": ["a"], "tracks": [ {"property": "colour.a", "keys": [[0, 1]]} ],
                 "events": [ {"frame": 3, "function": "X"}, {"time": 0.1} ],
                 "transitions": [ {"to": "Run", "conditions": [ {"parameter": "Hit", "mode": "IfNot"} ]},
                                  {"to": "Idle", "conditions": [ {"parameter": "Speed"} ]},
                                  {"to": "Idle", "conditions": [ {"parameter": "Nope"} ]} ]} ],
    "defaultState": "Missing"
  })";
  auto c = std::make_shared<engine::AnimatorController>();
  engine::LoadReport report;
  db.LoadFields(*c, engine::Json::parse(broken), "animators/broken.json", report);
  // One load has to report each of these mistakes, so the loader must carry on after the first.
  // The state has one frame but an event at frame 3, and its second event has no function, which
  // is named by its index path.
  for (const char* text :
       {"defaultState", "no state is named \"Run\"", "a trigger takes If only", "a number takes Greater",
        "no parameter is named \"Nope\"", "unknown property \"colour.a\"", "the state has only 1 frames",
        "states[0].events[1].function"}) {
    EXPECT_TRUE(report.Contains(text)) << text;
  }
  EXPECT_TRUE(report.Contains("animators/broken.json"));

  // An animator given a broken controller still runs without crashing.
  animator->SetController(engine::AssetRef<engine::AnimatorController>(c, "animators/broken.json"));
  // The capture has to exist before SetTrigger, whose unknown name is expected to produce the
  // message checked below.
  engine::LogCapture log;
  animator->SetTrigger("NoSuchTrigger");
  Frames(3);
  EXPECT_TRUE(log.Contains("no parameter \"NoSuchTrigger\""));
}

}  // namespace
