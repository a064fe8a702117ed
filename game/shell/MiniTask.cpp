/*
 * A Run with a positive delay, and RunAsyncTask with a non-empty task, each start a coroutine on
 * the current engine. The callables are moved into the coroutines' by-value parameters, so they
 * stay alive after the starting call has returned.
 */
#include "game/shell/MiniTask.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace {

void CallSafely(const std::function<void(int)>& callback, int frames) {
  try {
    if (callback) callback(frames);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("MiniTask callback failed: ") + e.what());
  } catch (...) {
    engine::Log::Error("MiniTask callback failed");
  }
}

// The target is an absolute game time, so the wait ends on the first frame at or past it, not
// exactly on it.
engine::Routine Wait(double target, std::function<void(int)> callback) {
  int frames = 0;
  while (target > engine::Time::GameTimeDouble()) {
    ++frames;
    co_await engine::NextFrame{};
  }
  CallSafely(callback, frames);
}

engine::Routine AwaitTask(std::function<engine::Routine()> task, std::function<void()> callback) {
  bool failed = false;
  engine::Routine inner;
  try {
    inner = task();
  } catch (...) {
    failed = true;
  }
  // When task() itself throws there is no routine to await, so the callback is skipped.
  if (failed) co_return;
  co_await std::move(inner);  // a failure inside is logged by the scheduler
  if (callback) callback();
}

}  // namespace

void MiniTask::Run(float delaySec, std::function<void(int)> callback) {
  if (delaySec <= 0) {
    CallSafely(callback, 0);
    return;
  }
  engine::Engine::Current()->StartRoutine(Wait(engine::Time::GameTimeDouble() + delaySec, std::move(callback)));
}

void MiniTask::RunAsyncTask(std::function<engine::Routine()> task, std::function<void()> callback) {
  if (!task) return;
  engine::Engine::Current()->StartRoutine(AwaitTask(std::move(task), std::move(callback)));
}
