#pragma once
// The clocks of the game, read through static accessors as game code expects.
// Game time (seconds, scaled by the time scale) drives every gameplay timer;
// real time serves screens that run while the game is frozen. During a fixed
// step DeltaTime() is the fixed delta.

#include <cstdint>

namespace engine {

// The state behind Time; owned by the Engine and advanced by its frame loop.
struct TimeState {
  double time = 0;           // game time at the start of this frame
  double fixedTime = 0;      // game time of the last fixed step
  double realTime = 0;       // real seconds since start-up
  float deltaTime = 0;       // scaled frame delta
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  float maximumDeltaTime = 1.0f / 3.0f;  // clamp on a frame's real delta
  int maxFixedStepsPerFrame = 8;
  int fixedStepsThisFrame = 0;  // fixed steps the current frame ran
  int64_t frameCount = 0;
  bool inFixedStep = false;
};

class Time {
 public:
  static float GameTime();
  static double GameTimeDouble();
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime();
  static float FixedTime();
  static float RealTime();
  static int64_t FrameCount();
  static int FixedStepsThisFrame();
  static float TimeScale();
  static void SetTimeScale(float scale);  // clamped to >= 0
  static void SetFixedDeltaTime(float dt);

  static TimeState& State();
};

}  // namespace engine
