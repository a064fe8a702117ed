#pragma once
// A pointer source driven by a script, for tests, the gallery and bots:
// Press, MoveTo, Release and Cancel queue actions per pointer, and each poll
// (one per frame) applies at most one queued action per pointer, so a test
// that queues "press, move, release" sees three frames with the phases
// Began, Moved, Ended. A pointer without a queued action stays Stationary.
// Touch ids are 0 and up; PointerState::kMouseId scripts the mouse.

#include <deque>
#include <map>

#include "engine/ui/PointerInput.h"

namespace engine {

class ScriptedPointerSource final : public IPointerSource {
 public:
  void Press(int id, const Vector2& position);
  void MoveTo(int id, const Vector2& position);
  void Release(int id);
  // Lifts at another point: the pointer moves in the frame it ends.
  void Release(int id, const Vector2& position);
  void Cancel(int id);
  // A press and a release at the same point, one frame apart.
  void Tap(int id, const Vector2& position) {
    Press(id, position);
    Release(id);
  }
  bool Idle() const;

  void Poll(std::vector<PointerState>& out) override;

 private:
  enum class Action { Press, Move, Release, Cancel };
  struct Step {
    Action action;
    Vector2 position;
    bool moves;  // the step carries a position
  };
  struct Pointer {
    Vector2 position{0, 0};
    bool down = false;
    std::deque<Step> queue;
  };
  std::map<int, Pointer> _pointers;
};

}  // namespace engine
