#pragma once
// Keyboard and gamepad navigation of the interface, for every screen alike:
// the arrows, the d-pad or the left stick move a visible focus frame among
// the controls the pointer could reach now (interactable selectables whose
// centre is not covered by anything else, so a screen over the HUD or over
// another screen takes the focus to itself); Enter or A (south) confirms the
// focused control; Escape, B (east) or a phone's back key clicks the back
// button (Button::IsBack) of the screen on top.
//
// input:  this frame's keys, stick and pointers (engine::Input), the laid-out
//         interface (UISystem: raycasts, rect transforms)
// state:  the focused control (weak), whether the frame shows, the held
//         direction and its repeat clock (real time), and the back buttons
//         that were reachable at the end of the last frame
// output: Selectable::OnNavigate / OnSubmit and Button::Click calls; the
//         frame drawn over everything (Draw)
//
// The frame shows from the first navigation key and hides when the mouse or
// a finger is used. A press while it is hidden only shows it (on the first
// control in reading order), so a key never clicks something unseen. Back
// acts only on a back button that was already reachable before this frame,
// so a screen opened by this very key (Escape opening a pause screen) is not
// closed by it again; likewise a confirm is dropped when its focused control
// went away during the frame's update.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Button;
class Selectable;
class UIBatch;
class UISystem;

class UINavigation {
 public:
  static constexpr float kStickThreshold = 0.5f;
  static constexpr float kRepeatDelay = 0.4f;      // seconds, real time
  static constexpr float kRepeatInterval = 0.12f;  // seconds, real time

  struct Candidate {
    Selectable* selectable = nullptr;
    Vector2 min, max;  // screen pixels, y up
    Vector2 Center() const { return (min + max) * 0.5f; }
  };

  // After the frame's pointer events, with the layout current.
  void Update(UISystem& ui);
  // The frame around the focused control, when it shows.
  void Draw(UIBatch& batch) const;

  // The controls the focus can go to now.
  std::vector<Candidate> Candidates(const UISystem& ui) const;
  Selectable* Focused() const;
  bool IsFrameVisible() const { return _visible; }
  // Focuses a control and shows the frame (tests; a screen that wants a
  // particular first focus).
  void Focus(Selectable* selectable);
  void Hide() { _visible = false; }

 private:
  enum class Dir { None, Up, Down, Left, Right };
  Dir ReadDirection(bool& fire);
  static Vector2 ToVector(Dir d);
  bool Reachable(const UISystem& ui, Selectable* s, Candidate* out) const;
  static Selectable* FirstInReadingOrder(const std::vector<Candidate>& candidates);
  static Selectable* Best(const std::vector<Candidate>& candidates, const Candidate& from, const Vector2& dir);
  void PointerActivity();

  Ref<Selectable> _focus;
  bool _visible = false;
  Dir _held = Dir::None;
  float _nextRepeat = 0;
  std::vector<Ref<Button>> _backButtons;  // reachable at the end of the last frame
  Vector2 _lastMouse{0, 0};
  bool _mouseKnown = false;
};

}  // namespace engine
