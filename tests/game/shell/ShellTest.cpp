// The small task helpers of the shell, on game time.

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "game/shell/MiniTask.h"
#include "support/EngineFixture.h"

namespace {

// Steps the engine's clock by hand and checks when delayed callbacks run, how often, and what a
// throwing one leaves behind. Apart from the zero delay, the work finishes in later steps, so its
// checks follow a step.
class ShellTest : public test::EngineFixture {};

TEST_F(ShellTest, MiniTaskRunsOnGameTimeAndSwallowsFailures) {
  int calls = 0, frames = -1;
  MiniTask::Run(0.5f, [&](int f) {
    ++calls;
    frames = f;
  });
  // 0.45 s falls short of the 0.5 s delay; the next 0.1 s makes 0.55 s and passes it.
  StepSeconds(0.45f);
  EXPECT_EQ(calls, 0);
  StepSeconds(0.1f);
  EXPECT_EQ(calls, 1);
  EXPECT_GE(frames, 30);
  StepSeconds(1);
  EXPECT_EQ(calls, 1);

  MiniTask::Run(0, [&](int f) { frames = f; });
  EXPECT_EQ(frames, 0) << "at once, inside Run";

  engine::LogCapture log;
  MiniTask::Run(0.01f, [](int) { throw std::runtime_error("bad callback"); });
  StepSeconds(0.05f);
  EXPECT_TRUE(log.Contains("bad callback"));

  bool after = false;
  MiniTask::RunAsyncTask([]() -> engine::Routine { co_await engine::NextFrame{}; throw std::runtime_error("task"); },
                         [&] { after = true; });
  Step(3);
  EXPECT_FALSE(after) << "a failing task ends without the callback";
  MiniTask::RunAsyncTask([]() -> engine::Routine { co_await engine::NextFrame{}; }, [&] { after = true; });
  Step(3);
  EXPECT_TRUE(after);
}

}  // namespace
