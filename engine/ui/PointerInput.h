#pragma once
// The pointers the interface listens to, as one snapshot per frame: the
// mouse (id kMouseId, present even when no button is down, so it can hover)
// and each touch (id = finger). Positions are screen pixels, origin at the
// bottom-left, y up (see Screen). A press lives from Began through Moved or
// Stationary frames to Ended or Canceled.

#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class PointerPhase { Began, Moved, Stationary, Ended, Canceled };

struct PointerState {
  static constexpr int kMouseId = -1;

  int id = kMouseId;
  Vector2 position{0, 0};
  Vector2 delta{0, 0};  // since the previous snapshot
  PointerPhase phase = PointerPhase::Stationary;
  bool pressed = false;  // false only for a hovering mouse
  bool isTouch = false;
};

// Where the snapshots come from: the platform's input, or a script in tests.
class IPointerSource {
 public:
  virtual ~IPointerSource() = default;
  // Fills the pointers of the frame that is starting; called once per frame.
  virtual void Poll(std::vector<PointerState>& out) = 0;
};

}  // namespace engine
