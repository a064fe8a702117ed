#pragma once
// Input that tests and the autoplay bot play into the game. Each call queues
// an event that takes effect at the start of a later frame (Input::BeginFrame)
// exactly as a real event would: after `afterFrames` frame starts, 0 meaning
// the next one. So a press queued now reads as GetKeyDown in the next frame
// and as held from then on; Tap presses in the next frame and releases in the
// one after.

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace engine {

class ScriptedInput {
 public:
  void Press(KeyCode key, int afterFrames = 0);
  void Release(KeyCode key, int afterFrames = 0);
  void Tap(KeyCode key, int afterFrames = 0);
  // Holds the key for `frames` frames, then lets go.
  void Hold(KeyCode key, int frames, int afterFrames = 0);
  void SetStick(const Vector2& stick, int afterFrames = 0);

  void TouchDown(int fingerId, const Vector2& position, int afterFrames = 0);
  void TouchMove(int fingerId, const Vector2& position, int afterFrames = 0);
  void TouchUp(int fingerId, const Vector2& position, int afterFrames = 0);
  void TouchCancel(int fingerId, int afterFrames = 0);
  // Down in the next frame, up (where it went down) in the one after.
  void TapScreen(const Vector2& position, int fingerId = 0, int afterFrames = 0);

  void MouseMove(const Vector2& position, int afterFrames = 0);
  void MouseButton(int button, bool down, int afterFrames = 0);

  size_t Pending() const { return _queue.size(); }
  void Clear() { _queue.clear(); }

  // Applies the events that are due; Input::BeginFrame calls it.
  void ApplyDue();

 private:
  struct Entry {
    int frames;  // frame starts still to wait
    std::function<void()> apply;
  };
  void Queue(int afterFrames, std::function<void()> apply);
  std::vector<Entry> _queue;
};

}  // namespace engine
