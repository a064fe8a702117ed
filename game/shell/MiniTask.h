#pragma once
// Two small asynchronous helpers on the engine's main-thread scheduler.

#include <functional>

#include "engine/core/Routine.h"

class MiniTask {
 public:
  // Waits delaySec seconds of game time, then calls callback with the number
  // of frames it waited. At 0 or less the callback runs at once with 0. A
  // failing callback is logged as an error and goes no further.
  static void Run(float delaySec, std::function<void(int)> callback);
  // Awaits the routine that task() returns, then calls callback (if any). A
  // failure in the task ends it without the callback.
  static void RunAsyncTask(std::function<engine::Routine()> task, std::function<void()> callback);
};
