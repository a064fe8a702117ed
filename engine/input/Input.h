#pragma once
// What the player does, as the game reads it during a frame: keys, the axes
// "Horizontal" and "Vertical", touches, the mouse (also as a pointer), the
// gamepad's left stick. Everything is read through static functions, as
// game code expects.
//
// Input::BeginFrame() is called once at the start of every frame, before the
// platform feeds the frame's events (Platform::PollEvents does both, in that
// order; tests that run without a platform call BeginFrame themselves). It
// ends the previous frame's "this frame" states, ages the touches, and then
// applies what the scripted source (tests, the autoplay bot) queued.
//
// Axes are raw: the arrows and WASD (and the D-pad) give -1, 0 or 1, right
// and up positive, opposite keys cancel; with no key held the gamepad's left
// stick gives its position beyond a dead zone of 0.2.

#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

class ScriptedInput;

class Input {
 public:
  static constexpr int kMousePointerId = -1;

  // --- reading ---
  static bool GetKey(KeyCode key);      // held
  static bool GetKeyDown(KeyCode key);  // pressed during this frame
  static bool GetKeyUp(KeyCode key);    // released during this frame
  static bool AnyKeyDown();
  // "Horizontal" or "Vertical"; 0 (and one warning) for any other name.
  static float GetAxisRaw(std::string_view axis);
  static float GetAxis(std::string_view axis) { return GetAxisRaw(axis); }

  static int TouchCount();
  static const Touch& GetTouch(int index);
  static const std::vector<Touch>& Touches();
  // Touches and, while its left button is down or just released, the mouse
  // (fingerId kMousePointerId): the one list an interface needs.
  static const std::vector<Touch>& Pointers();

  static Vector2 MousePosition();
  static Vector2 MouseScrollDelta();
  static bool GetMouseButton(int button);      // 0 left, 1 right, 2 middle
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static bool MousePresent();
  static Vector2 GamepadStick();

  // The source tests and bots drive.
  static ScriptedInput& Script();

  // --- frame and feeding (platform and scripted source) ---
  static void BeginFrame();
  static void FeedKey(KeyCode key, bool down);
  static void FeedStick(const Vector2& stick);  // x right, y up, each -1..1
  static void FeedTouchDown(int fingerId, const Vector2& position);
  static void FeedTouchMove(int fingerId, const Vector2& position);
  static void FeedTouchUp(int fingerId, const Vector2& position, bool cancelled = false);
  static void FeedMouseMove(const Vector2& position);
  static void FeedMouseButton(int button, bool down);
  static void FeedMouseWheel(const Vector2& delta);
  // Focus lost: every key, button and touch lets go (touches as Cancelled).
  static void ReleaseAll();
  // Forgets everything, queued script included (tests).
  static void Reset();
};

}  // namespace engine
