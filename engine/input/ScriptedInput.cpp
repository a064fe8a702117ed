/*
 * Turns scripted calls into closures, each with a countdown in frames, and keeps them in one
 * queue. ApplyDue, called at a frame start, runs those whose countdown is at zero through Input's
 * Feed functions and ages the rest. The closures hold copies of their arguments, so the caller's
 * values need not outlive the call.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace engine {

void ScriptedInput::Queue(int afterFrames, std::function<void()> apply) {
  // A negative delay must become 0: ApplyDue tests for exactly 0, so a negative count would fall
  // forever and never run.
  _queue.push_back({std::max(0, afterFrames), std::move(apply)});
}

void ScriptedInput::Press(KeyCode key, int after) {
  Queue(after, [key] { Input::FeedKey(key, true); });
}
void ScriptedInput::Release(KeyCode key, int after) {
  Queue(after, [key] { Input::FeedKey(key, false); });
}
void ScriptedInput::Tap(KeyCode key, int after) {
  Press(key, after);
  Release(key, after + 1);
}
void ScriptedInput::Hold(KeyCode key, int frames, int after) {
  Press(key, after);
  // At least one frame, so the release lands after the press: Hold(key, 0, 2) presses with a wait
  // of 2 and releases with 3.
  Release(key, after + std::max(1, frames));
}
void ScriptedInput::SetStick(const Vector2& stick, int after) {
  Queue(after, [stick] { Input::FeedStick(stick); });
}
void ScriptedInput::TouchDown(int id, const Vector2& p, int after) {
  Queue(after, [id, p] { Input::FeedTouchDown(id, p); });
}
void ScriptedInput::TouchMove(int id, const Vector2& p, int after) {
  Queue(after, [id, p] { Input::FeedTouchMove(id, p); });
}
void ScriptedInput::TouchUp(int id, const Vector2& p, int after) {
  Queue(after, [id, p] { Input::FeedTouchUp(id, p, false); });
}
void ScriptedInput::TouchCancel(int id, int after) {
  Queue(after, [id] {
    // Looked up when the event runs, so the cancel uses the finger's position at that time; an
    // unknown finger does nothing.
    for (const Touch& t : Input::Touches()) {
      if (t.fingerId == id) {
        Input::FeedTouchUp(id, t.position, true);
        return;
      }
    }
  });
}
void ScriptedInput::TapScreen(const Vector2& p, int id, int after) {
  TouchDown(id, p, after);
  TouchUp(id, p, after + 1);
}
void ScriptedInput::MouseMove(const Vector2& p, int after) {
  Queue(after, [p] { Input::FeedMouseMove(p); });
}
void ScriptedInput::MouseButton(int button, bool down, int after) {
  Queue(after, [button, down] { Input::FeedMouseButton(button, down); });
}

void ScriptedInput::ApplyDue() {
  // In queue order, so that a down and an up due in the same frame keep theirs.
  std::vector<Entry> due;
  std::vector<Entry> later;
  for (Entry& e : _queue) {
    if (e.frames == 0) {
      due.push_back(std::move(e));
    } else {
      --e.frames;
      later.push_back(std::move(e));
    }
  }
  _queue = std::move(later);
  // Run only after _queue is replaced, so an event that queues another does not disturb this loop;
  // the new one waits for the next ApplyDue.
  for (Entry& e : due) e.apply();
}

}  // namespace engine
