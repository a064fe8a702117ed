#pragma once
// One finger on the screen (or the mouse's left button, as a pointer) in the
// current frame. Positions are screen pixels from the bottom-left, y up.
// Phases: Began in the frame it lands, Moved or Stationary while it stays,
// Ended in the frame it lifts (Cancelled when the system took it away, e.g.
// the window lost focus). An Ended or Cancelled touch is gone the frame after.

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
  int fingerId = 0;          // stable while the finger stays down; -1 is the mouse
  Vector2 position{0, 0};
  Vector2 deltaPosition{0, 0};  // moved since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
