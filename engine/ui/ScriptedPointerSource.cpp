/*
 * Plays queued pointer actions back as per-frame pointer states. The queueing methods append a
 * step and change nothing else about the pointer, creating its entry on first use. Poll then takes
 * one step off the front of each non-empty queue and turns it into a phase, with the down flag and
 * position carried from poll to poll deciding what the step means.
 */
#include "engine/ui/ScriptedPointerSource.h"

namespace engine {

void ScriptedPointerSource::Press(int id, const Vector2& position) {
  _pointers[id].queue.push_back({Action::Press, position, true});
}

void ScriptedPointerSource::MoveTo(int id, const Vector2& position) {
  _pointers[id].queue.push_back({Action::Move, position, true});
}

void ScriptedPointerSource::Release(int id) { _pointers[id].queue.push_back({Action::Release, {}, false}); }

void ScriptedPointerSource::Release(int id, const Vector2& position) {
  _pointers[id].queue.push_back({Action::Release, position, true});
}

void ScriptedPointerSource::Cancel(int id) { _pointers[id].queue.push_back({Action::Cancel, {}, false}); }

// A pointer still held down with an empty queue counts as idle.
bool ScriptedPointerSource::Idle() const {
  for (const auto& [id, p] : _pointers) {
    if (!p.queue.empty()) return false;
  }
  return true;
}

void ScriptedPointerSource::Poll(std::vector<PointerState>& out) {
  out.clear();
  for (auto it = _pointers.begin(); it != _pointers.end();) {
    const int id = it->first;
    Pointer& p = it->second;
    PointerState s;
    s.id = id;
    s.isTouch = id != PointerState::kMouseId;
    const Vector2 before = p.position;
    // The mouse is reported at every poll, pressed or not; a touch by default only while it is
    // down.
    bool emit = p.down || id == PointerState::kMouseId;
    s.phase = PointerPhase::Stationary;
    if (!p.queue.empty()) {
      const Step step = p.queue.front();
      p.queue.pop_front();
      switch (step.action) {
        case Action::Press:
          // A press while down is a slip of the script: lift first.
          p.position = step.position;
          s.phase = p.down ? PointerPhase::Moved : PointerPhase::Began;
          p.down = true;
          emit = true;
          break;
        case Action::Move:
          p.position = step.position;
          s.phase = PointerPhase::Moved;
          emit = p.down || id == PointerState::kMouseId;
          break;
        case Action::Release:
        case Action::Cancel:
          // A lift without a position ends where the pointer last was.
          if (step.moves && p.down) p.position = step.position;
          if (p.down) {
            s.phase = step.action == Action::Release ? PointerPhase::Ended : PointerPhase::Canceled;
            emit = true;
          }
          p.down = false;
          break;
      }
      // The down flag is already cleared in the frame of the lift, yet the state still reads
      // pressed there: a tap gives Began and Ended, both pressed.
      s.pressed = p.down || s.phase == PointerPhase::Ended || s.phase == PointerPhase::Canceled;
    } else {
      s.pressed = p.down;
    }
    s.position = p.position;
    s.delta = p.position - before;
    if (emit) out.push_back(s);
    // Lifted touches with nothing left to do are forgotten.
    if (!p.down && p.queue.empty() && id != PointerState::kMouseId) {
      it = _pointers.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
