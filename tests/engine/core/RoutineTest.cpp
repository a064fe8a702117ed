// Timed routines: each kind of wait, the time scale, and the stop rules.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "support/EngineFixture.h"

namespace {

using engine::Routine;

// Starts coroutines on a Host, advances the engine with Step or StepSeconds, and checks when each
// kind of wait ends and what ends a routine early. Host adds no behaviour; it is there to own
// routines, since deactivating or destroying an owner drops them. The coroutines report through
// references to locals of the test, so those locals have to outlive any routine that may still
// write to them. IsRunning and ActiveCount look into the scheduler itself, which tells a dropped
// routine from one that is merely still waiting.
class Host : public engine::Component {};

class RoutineTest : public test::EngineFixture {
 protected:
  // Base classes are constructed first, so the fixture's engine is there when this initializer
  // creates the object.
  Host* host = engine::GameObject::Create("Host")->AddComponent<Host>();
};

Routine WaitGame(float s, bool& done) {
  co_await engine::WaitForSeconds{s};
  done = true;
}
Routine WaitReal(float s, bool& done) {
  co_await engine::WaitForSecondsRealtime{s};
  done = true;
}
// Counts before it waits: one at the start, then one more per frame. The loop has no end of its
// own.
Routine CountFrames(int& frames) {
  while (true) {
    ++frames;
    co_await engine::NextFrame{};
  }
}

TEST_F(RoutineTest, GameTimeWaitsStandStillWhenFrozenWhileFrameAndRealWaitsGoOn) {
  bool game = false, real = false;
  int frames = 0;
  host->StartCoroutine(WaitGame(0.5f, game));
  host->StartCoroutine(WaitReal(0.5f, real));
  host->StartCoroutine(CountFrames(frames));
  EXPECT_EQ(frames, 1) << "a routine runs at once up to its first wait";

  engine::Time::SetTimeScale(0);
  Step(60, 1.0f / 60.0f);
  EXPECT_FALSE(game);
  EXPECT_TRUE(real);
  EXPECT_EQ(frames, 61);

  engine::Time::SetTimeScale(1);
  // 29 frames must fall short of the 0.5 s and 31 must pass it; the test avoids the exact frame,
  // where rounding could decide.
  Step(29);
  EXPECT_FALSE(game);
  Step(2);
  EXPECT_TRUE(game);
}

TEST_F(RoutineTest, WaitsEndAtTheirPlaceInTheFrame) {
  std::vector<std::string> order;
  struct Probe : engine::Component {
    std::vector<std::string>* order;
    void FixedUpdate() override { order->push_back("FixedUpdate"); }
    void Update() override { order->push_back("Update"); }
    void LateUpdate() override { order->push_back("LateUpdate"); }
  };
  auto* p = engine::GameObject::Create("P")->AddComponent<Probe>();
  // Set before the first Step, because every callback of Probe dereferences it.
  p->order = &order;
  Step(1, 0.0f);
  order.clear();
  auto fixed = [](std::vector<std::string>& o) -> Routine {
    co_await engine::WaitForFixedUpdate{};
    o.push_back("after fixed");
  };
  auto frame = [](std::vector<std::string>& o) -> Routine {
    co_await engine::NextFrame{};
    o.push_back("next frame");
  };
  auto end = [](std::vector<std::string>& o) -> Routine {
    co_await engine::WaitForEndOfFrame{};
    o.push_back("end of frame");
  };
  host->StartCoroutine(fixed(order));
  host->StartCoroutine(frame(order));
  host->StartCoroutine(end(order));
  // One frame holding one fixed step, so all three waits end within it and the order shows their
  // places.
  Step(1, 0.02f);
  EXPECT_EQ(order, (std::vector<std::string>{"FixedUpdate", "after fixed", "Update", "next frame",
                                             "LateUpdate", "end of frame"}));
}

TEST_F(RoutineTest, PredicatesAndOtherRoutinesAreAwaited) {
  bool flag = false, inner = false, outer = false;
  auto child = [](bool& f, bool& in) -> Routine {
    co_await engine::WaitUntil{[&f] { return f; }};
    in = true;
  };
  // child is reached through the lambda's captures, which live in the lambda object and not in the
  // coroutine's frame, so parent must stay alive while the routine runs.
  auto parent = [&](bool& f, bool& in, bool& out) -> Routine {
    co_await child(f, in);
    out = true;
  };
  host->StartCoroutine(parent(flag, inner, outer));
  engine::Time::SetTimeScale(0);
  Step(3);
  EXPECT_FALSE(inner);
  flag = true;
  Step(1);
  EXPECT_TRUE(inner) << "WaitUntil is checked every frame whatever the time scale";
  EXPECT_TRUE(outer) << "the waiting routine goes on as soon as the awaited one ends";
}

TEST_F(RoutineTest, StopRules) {
  bool done = false;
  engine::Coroutine h = host->StartCoroutine(WaitGame(0.1f, done));
  EXPECT_TRUE(engine.Routines().IsRunning(h));
  host->StopCoroutine(h);
  EXPECT_FALSE(engine.Routines().IsRunning(h));
  StepSeconds(0.2f);
  EXPECT_FALSE(done);

  // A finished routine's handle is stale: stopping it touches nothing,
  // not even a later routine that reuses its slot.
  bool first = false, second = false;
  engine::Coroutine old = host->StartCoroutine(WaitGame(0.01f, first));
  StepSeconds(0.05f);
  EXPECT_TRUE(first);
  engine::Coroutine fresh = host->StartCoroutine(WaitGame(0.1f, second));
  host->StopCoroutine(old);
  EXPECT_TRUE(engine.Routines().IsRunning(fresh));
  StepSeconds(0.15f);
  EXPECT_TRUE(second);
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheOwnerDropsItsRoutines) {
  bool a = false, b = false;
  host->StartCoroutine(WaitGame(0.1f, a));
  host->GetGameObject()->SetActive(false);
  host->GetGameObject()->SetActive(true);
  StepSeconds(0.2f);
  EXPECT_FALSE(a) << "reactivating does not bring dropped routines back";

  host->StartCoroutine(WaitGame(0.1f, b));
  engine::Destroy(host->GetGameObject());
  StepSeconds(0.2f);
  EXPECT_FALSE(b);
  EXPECT_EQ(engine.Routines().ActiveCount(), 0u);
}

Routine Outer(float s, bool& inner, bool& after) {
  co_await WaitReal(s, inner);
  after = true;  // what a screen does with its result once the inner step is over
}

TEST_F(RoutineTest, DeactivatingTheOwnerEndsARoutineThatWaitsForAnotherOfItsRoutines) {
  // Frozen: a screen's sequence waiting for its roulette, the screen closed meanwhile.
  bool inner = false, after = false;
  // StartCoroutine runs Outer into WaitReal, which then holds the real-time wait; Outer itself
  // waits for that inner routine.
  host->StartCoroutine(Outer(0.5f, inner, after));
  Step(2);
  host->GetGameObject()->SetActive(false);
  EXPECT_FALSE(after) << "the waiting routine does not go on when the one it waits for is dropped";
  Step(60);
  EXPECT_FALSE(inner);
  EXPECT_FALSE(after);
  EXPECT_EQ(engine.Routines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, DeactivatingAnOwnerDropsOnlyItsOwnRoutinesWhateverEndedBefore) {
  // Two owners whose routines are interleaved in the scheduler, some of
  // them ending (first, middle, last started) before the owner goes.
  Host* other = engine::GameObject::Create("Other")->AddComponent<Host>();
  bool mine[5] = {}, theirs[3] = {};
  const float mineWaits[5] = {0.05f, 0.5f, 0.05f, 0.5f, 0.05f};
  // Start order is mine 0, theirs 0, mine 1, theirs 1, mine 2, theirs 2, mine 3, mine 4.
  for (int i = 0; i < 5; ++i) {
    host->StartCoroutine(WaitGame(mineWaits[i], mine[i]));
    if (i < 3) other->StartCoroutine(WaitGame(0.5f, theirs[i]));
  }
  StepSeconds(0.1f);
  EXPECT_TRUE(mine[0] && mine[2] && mine[4]);
  // Mine 1 and 3 and all of theirs still wait, 5 in total; dropping the host's 2 leaves 3.
  host->GetGameObject()->SetActive(false);
  EXPECT_EQ(engine.Routines().ActiveCount(), 3u) << "the other owner's three are left";
  bool later = false;
  other->StartCoroutine(WaitGame(0.1f, later));
  StepSeconds(0.5f);
  EXPECT_FALSE(mine[1] || mine[3]);
  EXPECT_TRUE(theirs[0] && theirs[1] && theirs[2] && later);
  other->GetGameObject()->SetActive(false);
  EXPECT_EQ(engine.Routines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, InactiveOwnersCannotStartRoutinesAndFailuresStayInTheirRoutine) {
  engine::LogCapture log;
  host->GetGameObject()->SetActive(false);
  bool done = false;
  EXPECT_FALSE(host->StartCoroutine(WaitGame(0.1f, done)));
  EXPECT_EQ(log.Errors().size(), 1u);

  host->GetGameObject()->SetActive(true);
  auto failing = []() -> Routine {
    co_await engine::NextFrame{};
    // Thrown in the first of the three frames; the text ends up in the log and CountFrames still
    // gets 1 + 3 counts.
    throw std::runtime_error("boom");
  };
  int frames = 0;
  host->StartCoroutine(failing());
  host->StartCoroutine(CountFrames(frames));
  Step(3);
  EXPECT_TRUE(log.Contains("boom"));
  EXPECT_EQ(frames, 4) << "other routines go on";
}

TEST_F(RoutineTest, ARoutineThatStopsItselfEndsAtItsNextWait) {
  int steps = 0;
  // The handle comes by pointer because StartCoroutine returns it after the body has already run
  // to its first wait; reading *me before that wait would see an empty handle.
  auto r = [&](engine::Coroutine* me) -> Routine {
    co_await engine::NextFrame{};
    host->StopCoroutine(*me);
    // Stopping a running routine does not cut it short, so this line still runs; the next co_await
    // is where it ends.
    ++steps;
    co_await engine::NextFrame{};
    ++steps;
  };
  engine::Coroutine h;
  h = host->StartCoroutine(r(&h));
  Step(3);
  EXPECT_EQ(steps, 1);
  EXPECT_FALSE(engine.Routines().IsRunning(h));
}

}  // namespace

namespace {
// The name is taken by value so that the coroutine's frame keeps its own copy; a reference to the
// caller's temporary string would dangle after the first wait.
Routine Note(std::vector<std::string>& order, std::string name, float seconds) {
  co_await engine::WaitForSeconds{seconds};
  order.push_back(name);
}
Routine NoteNextFrame(std::vector<std::string>& order, std::string name) {
  co_await engine::NextFrame{};
  order.push_back(name);
}
Routine NoteWhen(std::vector<std::string>& order, std::string name, const bool& flag) {
  co_await engine::WaitUntil{[&flag] { return flag; }};
  order.push_back(name);
}
}  // namespace

TEST_F(RoutineTest, RoutinesDueInOneFrameGoOnInTheOrderTheyWereStartedNotByTheirEndTimes) {
  std::vector<std::string> order;
  bool flag = true;
  host->StartCoroutine(Note(order, "late end", 0.012f));
  host->StartCoroutine(NoteWhen(order, "predicate", flag));
  host->StartCoroutine(Note(order, "early end", 0.002f));
  host->StartCoroutine(NoteNextFrame(order, "next frame"));
  host->StartCoroutine(Note(order, "not yet", 0.5f));
  // A single frame outlasts both 0.012 s and 0.002 s, so both waits are due together and the start
  // order decides; 0.5 s is not yet due.
  Step(1);
  EXPECT_EQ(order, (std::vector<std::string>{"late end", "predicate", "early end", "next frame"}));
}

TEST_F(RoutineTest, AStoppedWaitNeitherWakesItsSlotsNextRoutineNorHoldsUpTheOthers) {
  std::vector<std::string> order;
  bool kept = false;
  host->StartCoroutine(WaitGame(0.5f, kept));
  // Many long waits begun and stopped: their slots are reused over and over
  // and their ends lie far ahead.
  for (int i = 0; i < 5000; ++i) {
    bool never = false;
    // Stopped in the same statement, before never goes out of scope, so no routine is left to
    // write through a reference to it.
    host->StopCoroutine(host->StartCoroutine(WaitGame(100.0f + static_cast<float>(i), never)));
  }
  engine::Coroutine stopped = host->StartCoroutine(Note(order, "stopped", 0.2f));
  host->StopCoroutine(stopped);
  host->StartCoroutine(Note(order, "in its slot", 1.0f));
  // 0.6 s is past the 0.5 s of kept and the 0.2 s of the stopped wait, but short of the 1.0 s in
  // the reused slot.
  StepSeconds(0.6f);
  EXPECT_TRUE(kept);
  EXPECT_TRUE(order.empty()) << "the stopped wait's end woke the routine that took its slot";
  StepSeconds(0.5f);
  EXPECT_EQ(order, (std::vector<std::string>{"in its slot"}));
}
