/*
 * Moves a focus among the selectables that a raycast can reach, and turns key, gamepad and stick
 * input into clicks, submits and focus changes. Update runs in a fixed order: pointer activity may
 * hide the frame, a back press is served from the list saved by the last Update, the focus is
 * checked again and acted on, and the back list is rebuilt for the next call. Reachable is the
 * shared test behind the back buttons, the focus check and the candidate lists. Draw only reads
 * the resulting state.
 */
#include "engine/ui/UINavigation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIBatch.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

bool AnyKeyDown(std::initializer_list<KeyCode> keys) {
  for (KeyCode k : keys) {
    if (Input::GetKeyDown(k)) return true;
  }
  return false;
}

bool AnyKey(std::initializer_list<KeyCode> keys) {
  for (KeyCode k : keys) {
    if (Input::GetKey(k)) return true;
  }
  return false;
}

// Climbs from the hit object through its parents, so a hit on a label inside a button counts as
// the button. A null hit gives false.
bool IsSelfOrBelow(const GameObject* hit, const GameObject* root) {
  for (const Transform* t = hit ? hit->GetTransform() : nullptr; t; t = t->GetParent()) {
    if (t->GetGameObject() == root) return true;
  }
  return false;
}

}  // namespace

Selectable* UINavigation::Focused() const { return _focus.Get(); }

void UINavigation::Focus(Selectable* selectable) {
  _focus = selectable;
  // Passing null clears the focus and hides the frame as well.
  _visible = selectable != nullptr;
}

// The cheap state checks come first and the raycast last. The output is written only on success,
// so a caller must not read it after false.
bool UINavigation::Reachable(const UISystem& ui, Selectable* s, Candidate* out) const {
  if (!s || !s->IsActiveAndEnabled() || !s->IsInteractable() || s->GetNavigation() == Selectable::Navigation::None) {
    return false;
  }
  auto* rect = s->GetGameObject()->GetComponent<RectTransform>();
  if (!rect) return false;
  Vector3 corners[4];
  rect->GetWorldCorners(corners);
  Candidate c;
  c.selectable = s;
  // Bounds are taken over four corners because a rotated or mirrored rectangle has no fixed lowest
  // or highest corner.
  c.min = Vector2(std::min({corners[0].x, corners[1].x, corners[2].x, corners[3].x}),
                  std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y}));
  c.max = Vector2(std::max({corners[0].x, corners[1].x, corners[2].x, corners[3].x}),
                  std::max({corners[0].y, corners[1].y, corners[2].y, corners[3].y}));
  // Anything under one pixel wide or high, such as a control scaled to nothing, cannot take the
  // focus.
  if (c.max.x - c.min.x < 1 || c.max.y - c.min.y < 1) return false;
  // Only the centre is tested: a control with a covered edge stays reachable, while one whose
  // centre lies under another graphic does not.
  const Graphic* hit = ui.Raycast(c.Center());
  if (!hit || !IsSelfOrBelow(hit->GetGameObject(), s->GetGameObject())) return false;
  if (out) *out = c;
  return true;
}

std::vector<UINavigation::Candidate> UINavigation::Candidates(const UISystem& ui) const {
  std::vector<Candidate> out;
  for (Selectable* s : Selectable::AllSelectables()) {
    Candidate c;
    if (Reachable(ui, s, &c)) out.push_back(c);
  }
  return out;
}

Selectable* UINavigation::FirstInReadingOrder(const std::vector<Candidate>& candidates) {
  // Top row first (tops within a few pixels count as one row), then leftmost;
  // a back button only when nothing else is there.
  const Candidate* best = nullptr;
  bool bestBack = true;
  for (const Candidate& c : candidates) {
    auto* button = dynamic_cast<Button*>(c.selectable);
    const bool back = button && button->IsBack();
    bool better = !best;
    // When just one of the two is a back button, the other wins wherever it stands, so position is
    // compared only between controls of the same kind.
    if (best && back != bestBack) {
      better = !back;
    } else if (best) {
      // Y grows upwards, so the larger max.y is the higher top. Tops at 500 and 495 differ by 5
      // and count as one row, where the smaller min.x wins; 500 and 490 are two rows.
      if (std::abs(c.max.y - best->max.y) > 8) {
        better = c.max.y > best->max.y;
      } else {
        better = c.min.x < best->min.x;
      }
    }
    if (better) {
      best = &c;
      bestBack = back;
    }
  }
  return best ? best->selectable : nullptr;
}

Selectable* UINavigation::Best(const std::vector<Candidate>& candidates, const Candidate& from, const Vector2& dir) {
  // The nearest control ahead, straying sideways counting twice: in a row
  // the neighbour, in a grid the one in the same column; one far off to the
  // side is not ahead at all.
  const Vector2 origin = from.Center();
  Selectable* best = nullptr;
  float bestScore = 0;
  for (const Candidate& c : candidates) {
    if (c.selectable == from.selectable) continue;
    const Vector2 v = c.Center() - origin;
    const float along = v.x * dir.x + v.y * dir.y;
    // Drops controls behind the origin or level with it, and keeps the sideways limit below
    // meaningful, since that is a multiple of this distance.
    if (along < 1) continue;
    const float across = std::abs(v.x * dir.y - v.y * dir.x);
    // Within about 56 degrees of the direction: nothing far off to the side.
    if (across > 1.5f * along) continue;
    // Going right, a control offset by (100, 20) has along 100 and across 20 and scores 140, so
    // one straight ahead at (120, 0) wins with 120. At (100, 160) it would already be out, as 160
    // exceeds 150.
    const float score = along + 2 * across;
    if (!best || score < bestScore) {
      best = c.selectable;
      bestScore = score;
    }
  }
  return best;
}

Vector2 UINavigation::ToVector(Dir d) {
  switch (d) {
    case Dir::Up: return Vector2(0, 1);
    case Dir::Down: return Vector2(0, -1);
    case Dir::Left: return Vector2(-1, 0);
    case Dir::Right: return Vector2(1, 0);
    default: return Vector2(0);
  }
}

// Returns the direction held now, while fire tells whether it acts in this frame: on a new
// direction, and again each time the repeat clock runs out.
UINavigation::Dir UINavigation::ReadDirection(bool& fire) {
  fire = false;
  Dir d = Dir::None;
  // The order of these tests settles conflicts: up beats down, left and right when held together,
  // and the stick is read only when no direction key is held.
  if (AnyKey({KeyCode::UpArrow, KeyCode::DPadUp})) {
    d = Dir::Up;
  } else if (AnyKey({KeyCode::DownArrow, KeyCode::DPadDown})) {
    d = Dir::Down;
  } else if (AnyKey({KeyCode::LeftArrow, KeyCode::DPadLeft})) {
    d = Dir::Left;
  } else if (AnyKey({KeyCode::RightArrow, KeyCode::DPadRight})) {
    d = Dir::Right;
  } else {
    const Vector2 stick = Input::GamepadStick();
    // The stronger axis alone must reach the threshold, so a stick at (0.4, 0.4) does nothing. On
    // an exact diagonal the vertical direction is taken.
    if (std::max(std::abs(stick.x), std::abs(stick.y)) >= kStickThreshold) {
      if (std::abs(stick.x) > std::abs(stick.y)) {
        d = stick.x > 0 ? Dir::Right : Dir::Left;
      } else {
        d = stick.y > 0 ? Dir::Up : Dir::Down;
      }
    }
  }
  const float now = Time::RealTime();
  if (d == Dir::None) {
    _held = Dir::None;
  } else if (d != _held) {
    // A direction first held at 10.0 s fires at once, again from 10.4 s and then from 10.52 s.
    // Changing direction without letting go starts the long delay anew.
    _held = d;
    _nextRepeat = now + kRepeatDelay;
    fire = true;
  } else if (now >= _nextRepeat) {
    // Counted from now rather than from the missed time, so a long frame gives one repeat and not
    // a burst.
    _nextRepeat = now + kRepeatInterval;
    fire = true;
  }
  return d;
}

void UINavigation::PointerActivity() {
  const Vector2 mouse = Input::MousePosition();
  // The first call only records the position; without _mouseKnown the jump from the initial (0, 0)
  // would pass for a movement.
  const bool moved = _mouseKnown && (mouse.x != _lastMouse.x || mouse.y != _lastMouse.y);
  _lastMouse = mouse;
  _mouseKnown = true;
  if (moved || Input::GetMouseButtonDown(0) || Input::TouchCount() > 0) _visible = false;
}

void UINavigation::Update(UISystem& ui) {
  PointerActivity();
  bool fire = false;
  const Dir dir = ReadDirection(fire);
  const bool confirm = AnyKeyDown({KeyCode::Return, KeyCode::GamepadSouth});
  const bool back = AnyKeyDown({KeyCode::Escape, KeyCode::GamepadEast, KeyCode::AppBack});

  // Back goes before the focus check because a click may change what is reachable. The list is
  // tried from its end, each entry must still exist and be reachable, and only one button is
  // clicked.
  if (back) {
    for (auto it = _backButtons.rbegin(); it != _backButtons.rend(); ++it) {
      Button* b = it->Get();
      if (b && Reachable(ui, b, nullptr)) {
        b->Click();
        break;
      }
    }
  }

  Candidate focus;
  // Also fills in the bounds that Best measures from, so focus may be used below only when
  // focusValid is true.
  const bool focusValid = _focus && Reachable(ui, _focus.Get(), &focus);
  if (fire || confirm) {
    // A focus that is still reachable stays where it was and is merely shown. If no candidate
    // exists the focus becomes null, and later updates look again while the frame is meant to
    // show.
    if (!_visible || !focusValid) {
      // Shown, or moved to what is there now; nothing acts on this press.
      _visible = true;
      if (!focusValid) _focus = FirstInReadingOrder(Candidates(ui));
    } else if (fire) {
      const Vector2 v = ToVector(dir);
      // The control is asked first: when OnNavigate returns true it has used the direction itself
      // and the focus stays. The focus also stays when Best finds nothing ahead.
      if (!_focus->OnNavigate(v)) {
        if (Selectable* next = Best(Candidates(ui), focus, v)) _focus = next;
      }
    } else {
      _focus->OnSubmit();
    }
  } else if (_visible && !focusValid) {
    // The screen changed under the frame: it goes to the new screen.
    _focus = FirstInReadingOrder(Candidates(ui));
  }

  // Back buttons the next frame's Back may click.
  _backButtons.clear();
  // Rebuilt after the actions above, so a back button they bring up is listed here and can be
  // clicked by the next press at the earliest.
  for (Selectable* s : Selectable::AllSelectables()) {
    auto* b = dynamic_cast<Button*>(s);
    if (b && b->IsBack() && Reachable(ui, b, nullptr)) _backButtons.emplace_back(b);
  }
}

void UINavigation::Draw(UIBatch& batch) const {
  Selectable* s = _focus.Get();
  if (!_visible || !s || !s->IsActiveAndEnabled()) return;
  auto* rect = s->GetGameObject()->GetComponent<RectTransform>();
  if (!rect) return;
  Vector3 c[4];
  rect->GetWorldCorners(c);
  const Vector2 min(std::min({c[0].x, c[1].x, c[2].x, c[3].x}), std::min({c[0].y, c[1].y, c[2].y, c[3].y}));
  const Vector2 max(std::max({c[0].x, c[1].x, c[2].x, c[3].x}), std::max({c[0].y, c[1].y, c[2].y, c[3].y}));
  // Half a percent of the shorter screen side, but at least 3 pixels: 5.4 at 1080, and 3 at 400.
  const float t = std::max(3.0f, 0.005f * static_cast<float>(std::min(Screen::Width(), Screen::Height())));
  // Swings between 0.6 and 1.0 about once a second, on real time.
  const float pulse = 0.8f + 0.2f * std::sin(Time::RealTime() * 6.0f);
  const SDL_Color color = UIBatch::ToSDL(Color(1.0f, 0.82f, 0.37f, pulse));
  const Vector2 uv[4] = {Vector2(0, 1), Vector2(0, 0), Vector2(1, 0), Vector2(1, 1)};
  auto bar = [&](Vector2 a, Vector2 b) {
    const Vector2 q[4] = {Vector2(a.x, a.y), Vector2(a.x, b.y), Vector2(b.x, b.y), Vector2(b.x, a.y)};
    batch.BeginElement();
    batch.AddQuad(nullptr, q, uv, color);
  };
  // The frame is grown outwards by its thickness, so it surrounds the control without covering it.
  const Vector2 lo = min - Vector2(t), hi = max + Vector2(t);
  bar(Vector2(lo.x, lo.y), Vector2(hi.x, lo.y + t));  // bottom
  bar(Vector2(lo.x, hi.y - t), Vector2(hi.x, hi.y));  // top
  // The side bars stop short of the bottom and top bars, so the four never overlap at the corners.
  bar(Vector2(lo.x, lo.y + t), Vector2(lo.x + t, hi.y - t));  // left
  bar(Vector2(hi.x - t, lo.y + t), Vector2(hi.x, hi.y - t));  // right
}

}  // namespace engine
