/*
 * Turns fed events into per-frame input state held in one static State. BeginFrame clears the
 * one-frame flags and ages the touches, the Feed functions then record what happens, and the
 * readers report the result until the next BeginFrame. Touches and the left mouse button share the
 * same phase logic in Age, Move and Lift. Changes to touches mark the views dirty, and the next
 * read rebuilds them.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"

namespace engine {

namespace {

constexpr float kStickDeadZone = 0.2f;

// A touch with the endings that must wait a frame, so that a quick tap still shows Began before it
// ends.
struct Tracked {
  Touch touch;
  bool endPending = false;  // lifted in the frame it landed: ends next frame
  bool cancelPending = false;
};

struct State {
  // held lasts across frames; down and up are edges that BeginFrame clears.
  std::bitset<kKeyCodeCount> held, down, up;
  Vector2 stick{0, 0};
  std::vector<Tracked> touches;
  Tracked mouseTouch;
  // Whether mouseTouch holds a pointer at the moment; it stays true through the frame of release,
  // so the ending can be read.
  bool mouseTouchLive = false;
  Vector2 mousePosition{0, 0};
  Vector2 scroll{0, 0};
  std::bitset<3> mouseHeld, mouseDown, mouseUp;
  bool mousePresent = false;
  // Views handed out by Touches() and Pointers(); rebuilt when dirty.
  std::vector<Touch> touchView, pointerView;
  // Must be set after a change to touches or mouseTouch, or readers keep getting the old views.
  bool dirty = true;
};

State& S() {
  static State s;
  return s;
}

ScriptedInput& Scripted() {
  static ScriptedInput script;
  return script;
}

// Maps None and out-of-range values to slot 0. FeedKey refuses that slot, so its bits stay clear
// and KeyAxis can index the bitsets without a check.
int Index(KeyCode k) {
  const int i = static_cast<int>(k);
  return (i > 0 && i < kKeyCodeCount) ? i : 0;
}

// Ages one touch at a frame start; false when it is gone.
bool Age(Tracked& t) {
  // The ending has been readable for a frame already, so the touch goes now.
  if (t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Cancelled) return false;
  t.touch.deltaPosition = Vector2(0);
  if (t.endPending || t.cancelPending) {
    // Clearing deltaPosition beforehand means a delayed ending reports no movement of its own. If
    // both endings are pending, the cancel wins.
    t.touch.phase = t.cancelPending ? TouchPhase::Cancelled : TouchPhase::Ended;
    t.endPending = t.cancelPending = false;
  } else {
    t.touch.phase = TouchPhase::Stationary;
  }
  return true;
}

// Movement adds up within a frame: from 10 to 14 and then to 20 gives a delta of 10. A touch in
// phase Began keeps that phase, so moving it does not hide the landing.
void Move(Tracked& t, const Vector2& p) {
  t.touch.deltaPosition += p - t.touch.position;
  t.touch.position = p;
  if (t.touch.phase == TouchPhase::Stationary) t.touch.phase = TouchPhase::Moved;
}

void Lift(Tracked& t, const Vector2& p, bool cancelled) {
  Move(t, p);
  // For a tap that lands and lifts in one frame, that frame shows Began, the next shows Ended, and
  // the one after no longer has the touch.
  if (t.touch.phase == TouchPhase::Began) {
    // The game must see it land first.
    (cancelled ? t.cancelPending : t.endPending) = true;
  } else {
    t.touch.phase = cancelled ? TouchPhase::Cancelled : TouchPhase::Ended;
  }
}

Tracked* FindTouch(int id) {
  for (Tracked& t : S().touches) {
    if (t.touch.fingerId == id) return &t;
  }
  return nullptr;
}

float KeyAxis(KeyCode plus1, KeyCode plus2, KeyCode plus3, KeyCode minus1, KeyCode minus2, KeyCode minus3) {
  const State& s = S();
  const bool plus = s.held[Index(plus1)] || s.held[Index(plus2)] || s.held[Index(plus3)];
  const bool minus = s.held[Index(minus1)] || s.held[Index(minus2)] || s.held[Index(minus3)];
  return static_cast<float>(plus) - static_cast<float>(minus);
}

// Values beyond the dead zone are not rescaled: 0.19 gives 0, while 0.2 stays 0.2.
float StickAxis(float v) { return std::abs(v) < kStickDeadZone ? 0.0f : std::clamp(v, -1.0f, 1.0f); }

}  // namespace

ScriptedInput& Input::Script() { return Scripted(); }

bool Input::GetKey(KeyCode key) { return Index(key) && S().held[Index(key)]; }
bool Input::GetKeyDown(KeyCode key) { return Index(key) && S().down[Index(key)]; }
bool Input::GetKeyUp(KeyCode key) { return Index(key) && S().up[Index(key)]; }
bool Input::AnyKeyDown() { return S().down.any() || S().mouseDown.any(); }

float Input::GetAxisRaw(std::string_view axis) {
  if (axis == "Horizontal") {
    const float k = KeyAxis(KeyCode::RightArrow, KeyCode::D, KeyCode::DPadRight, KeyCode::LeftArrow, KeyCode::A,
                            KeyCode::DPadLeft);
    // Zero means no key or a cancelling pair; the stick decides in both cases.
    return k != 0 ? k : StickAxis(S().stick.x);
  }
  if (axis == "Vertical") {
    const float k =
        KeyAxis(KeyCode::UpArrow, KeyCode::W, KeyCode::DPadUp, KeyCode::DownArrow, KeyCode::S, KeyCode::DPadDown);
    return k != 0 ? k : StickAxis(S().stick.y);
  }
  // Remembers the names already reported, so a query repeated each frame logs once. Reset does not
  // clear it.
  static std::set<std::string> warned;
  if (warned.insert(std::string(axis)).second)
    Log::Warning("Input: there is no axis \"" + std::string(axis) + "\" (only \"Horizontal\" and \"Vertical\")");
  return 0;
}

// The returned reference is to a vector that later calls refill, so a caller that needs the
// touches beyond this frame must copy them.
const std::vector<Touch>& Input::Touches() {
  State& s = S();
  if (s.dirty) {
    s.touchView.clear();
    for (const Tracked& t : s.touches) s.touchView.push_back(t.touch);
    s.pointerView = s.touchView;
    if (s.mouseTouchLive) s.pointerView.push_back(s.mouseTouch.touch);
    s.dirty = false;
  }
  return s.touchView;
}

const std::vector<Touch>& Input::Pointers() {
  // Called for its side effect: it rebuilds both views when they are dirty.
  Touches();
  return S().pointerView;
}

int Input::TouchCount() { return static_cast<int>(Touches().size()); }

const Touch& Input::GetTouch(int index) {
  // A bad index still gets a valid reference, to a default Touch.
  static const Touch none{};
  const auto& t = Touches();
  if (index < 0 || index >= static_cast<int>(t.size())) {
    Log::Error("Input::GetTouch(" + std::to_string(index) + "): there are " + std::to_string(t.size()) + " touches");
    return none;
  }
  return t[index];
}

Vector2 Input::MousePosition() { return S().mousePosition; }
Vector2 Input::MouseScrollDelta() { return S().scroll; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && S().mouseHeld[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && S().mouseDown[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && S().mouseUp[b]; }
bool Input::MousePresent() { return S().mousePresent; }
Vector2 Input::GamepadStick() { return S().stick; }

void Input::BeginFrame() {
  State& s = S();
  s.down.reset();
  s.up.reset();
  s.mouseDown.reset();
  s.mouseUp.reset();
  s.scroll = Vector2(0);
  std::vector<Tracked> kept;
  for (Tracked& t : s.touches) {
    if (Age(t)) kept.push_back(t);
  }
  s.touches = std::move(kept);
  if (s.mouseTouchLive) s.mouseTouchLive = Age(s.mouseTouch);
  s.dirty = true;
  // Scripted events come last; applied earlier, their down and up edges would be wiped by the
  // resets above.
  Scripted().ApplyDue();
}

void Input::FeedKey(KeyCode key, bool isDown) {
  State& s = S();
  const int i = Index(key);
  if (!i) return;
  if (isDown) {
    if (!s.held[i]) s.down[i] = true;  // key repeat is not a new press
    s.held[i] = true;
  } else {
    // A release without a recorded press raises no edge. A press and release in one frame leave
    // both down and up set, with held false.
    if (s.held[i]) s.up[i] = true;
    s.held[i] = false;
  }
}

void Input::FeedStick(const Vector2& stick) { S().stick = glm::clamp(stick, Vector2(-1), Vector2(1)); }

void Input::FeedTouchDown(int id, const Vector2& p) {
  State& s = S();
  s.dirty = true;
  if (Tracked* t = FindTouch(id)) {
    Move(*t, p);  // a second "down" without an "up": treat as a move
    return;
  }
  Tracked t;
  t.touch.fingerId = id;
  t.touch.position = p;
  t.touch.phase = TouchPhase::Began;
  s.touches.push_back(t);
}

void Input::FeedTouchMove(int id, const Vector2& p) {
  if (Tracked* t = FindTouch(id)) {
    Move(*t, p);
    S().dirty = true;
  }
}

void Input::FeedTouchUp(int id, const Vector2& p, bool cancelled) {
  if (Tracked* t = FindTouch(id)) {
    Lift(*t, p, cancelled);
    S().dirty = true;
  }
}

void Input::FeedMouseMove(const Vector2& p) {
  State& s = S();
  s.mousePresent = true;
  s.mousePosition = p;
  if (s.mouseTouchLive) {
    // Motion reaches the pointer while it is live; otherwise just the cursor position changes.
    Move(s.mouseTouch, p);
    s.dirty = true;
  }
}

void Input::FeedMouseButton(int b, bool isDown) {
  State& s = S();
  if (b < 0 || b >= 3) return;
  s.mousePresent = true;
  if (isDown) {
    if (!s.mouseHeld[b]) s.mouseDown[b] = true;
    s.mouseHeld[b] = true;
  } else {
    if (s.mouseHeld[b]) s.mouseUp[b] = true;
    s.mouseHeld[b] = false;
  }
  if (b != 0) return;
  // The left button doubles as a pointer.
  s.dirty = true;
  if (isDown && !s.mouseTouchLive) {
    // A fresh Tracked drops the phase and pending flags of the previous click.
    s.mouseTouch = Tracked{};
    s.mouseTouch.touch.fingerId = kMousePointerId;
    s.mouseTouch.touch.position = s.mousePosition;
    s.mouseTouch.touch.phase = TouchPhase::Began;
    s.mouseTouchLive = true;
  } else if (!isDown && s.mouseTouchLive) {
    Lift(s.mouseTouch, s.mousePosition, false);
  }
}

void Input::FeedMouseWheel(const Vector2& delta) { S().scroll += delta; }

void Input::ReleaseAll() {
  State& s = S();
  for (int i = 1; i < kKeyCodeCount; ++i) {
    // Going through the Feed functions raises the normal up edges. The mouse pointer therefore
    // ends as Ended, while the touches below are Cancelled.
    if (s.held[i]) FeedKey(static_cast<KeyCode>(i), false);
  }
  for (int b = 0; b < 3; ++b) {
    if (s.mouseHeld[b]) FeedMouseButton(b, false);
  }
  // Lifting at the current position adds no movement. A touch that landed this frame is cancelled
  // at the next BeginFrame.
  for (Tracked& t : s.touches) Lift(t, t.touch.position, true);
  s.stick = Vector2(0);
  s.dirty = true;
}

void Input::Reset() {
  S() = State{};
  Scripted().Clear();
}

}  // namespace engine
