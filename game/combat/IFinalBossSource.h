#pragma once
// Whatever brings the final boss into a run (the arena) raises
// OnFinalBossArrival with the boss's transform right after the boss is
// placed, so that those below the arena (the camera effects) hear of the
// arrival without knowing the arena or its enemies. A pooled boss keeps its
// transform, so a weak handle to it stays valid until its scene ends.

#include "engine/core/Event.h"

namespace engine {
class Transform;
}  // namespace engine

class IFinalBossSource {
 public:
  virtual ~IFinalBossSource() = default;
  virtual engine::Event<engine::Transform*>& OnFinalBossArrival() = 0;
};
