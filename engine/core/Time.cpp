/*
 * Reads and adjusts one process-wide TimeState; the clocks themselves are advanced through
 * State(). GameTime and DeltaTime switch on inFixedStep, so gameplay code sees fixed-step values
 * within a step and frame values outside it.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

namespace {
TimeState g_time;
}

TimeState& Time::State() { return g_time; }
float Time::GameTime() { return static_cast<float>(g_time.inFixedStep ? g_time.fixedTime : g_time.time); }
double Time::GameTimeDouble() { return g_time.inFixedStep ? g_time.fixedTime : g_time.time; }
float Time::DeltaTime() { return g_time.inFixedStep ? g_time.fixedDeltaTime : g_time.deltaTime; }
float Time::UnscaledDeltaTime() { return g_time.unscaledDeltaTime; }
float Time::FixedDeltaTime() { return g_time.fixedDeltaTime; }
float Time::FixedTime() { return static_cast<float>(g_time.fixedTime); }
float Time::RealTime() { return static_cast<float>(g_time.realTime); }
int64_t Time::FrameCount() { return g_time.frameCount; }
int Time::FixedStepsThisFrame() { return State().fixedStepsThisFrame; }
float Time::TimeScale() { return g_time.timeScale; }
// Zero is allowed and freezes scaled time; a negative scale becomes 0.
void Time::SetTimeScale(float scale) { g_time.timeScale = std::max(0.0f, scale); }
// The floor keeps the step above zero, so 0 becomes 0.0001.
void Time::SetFixedDeltaTime(float dt) { g_time.fixedDeltaTime = std::max(0.0001f, dt); }

}  // namespace engine
