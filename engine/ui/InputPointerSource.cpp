/*
 * Rebuilds the interface's pointer list from the engine input on each poll. Pointers that are down
 * are copied first; the mouse is then added as a hovering pointer only if it was not among them,
 * so a pressed mouse is not listed twice.
 */
#include "engine/ui/InputPointerSource.h"

#include "engine/input/Input.h"

namespace engine {

namespace {
PointerPhase PhaseOf(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return PointerPhase::Began;
    case TouchPhase::Moved: return PointerPhase::Moved;
    case TouchPhase::Stationary: return PointerPhase::Stationary;
    case TouchPhase::Ended: return PointerPhase::Ended;
    case TouchPhase::Cancelled: return PointerPhase::Canceled;
  }
  return PointerPhase::Stationary;
}
}  // namespace

void InputPointerSource::Poll(std::vector<PointerState>& out) {
  out.clear();
  bool mouseListed = false;
  for (const Touch& t : Input::Pointers()) {
    PointerState s;
    s.id = t.fingerId == Input::kMousePointerId ? PointerState::kMouseId : t.fingerId;
    s.isTouch = t.fingerId != Input::kMousePointerId;
    s.position = t.position;
    s.delta = t.deltaPosition;
    s.phase = PhaseOf(t.phase);
    s.pressed = true;
    mouseListed = mouseListed || !s.isTouch;
    out.push_back(s);
  }
  const Vector2 mouse = Input::MousePosition();
  if (!mouseListed && Input::MousePresent()) {
    PointerState s;
    s.id = PointerState::kMouseId;
    s.position = mouse;
    // Hover movement is derived from the position at the previous poll.
    s.delta = mouse - _lastMouse;
    s.phase = s.delta == Vector2(0, 0) ? PointerPhase::Stationary : PointerPhase::Moved;
    s.pressed = false;
    out.push_back(s);
  }
  // Stored while a button is down too; otherwise the first hover after a drag would report the
  // whole drag as its delta.
  _lastMouse = mouse;
}

}  // namespace engine
