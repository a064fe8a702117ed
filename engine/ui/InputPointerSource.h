#pragma once
// The pointer source of a running game: the touches and the mouse as the
// platform fed them to engine::Input this frame. The mouse's left button
// presses like a finger (id PointerState::kMouseId); while no button is down
// the mouse still hovers, when the platform has one.

#include "engine/ui/PointerInput.h"

namespace engine {

class InputPointerSource final : public IPointerSource {
 public:
  void Poll(std::vector<PointerState>& out) override;

 private:
  Vector2 _lastMouse{0, 0};
};

}  // namespace engine
