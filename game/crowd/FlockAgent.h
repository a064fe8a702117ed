#pragma once
// One agent of a flat flock (Flock). It needs a collider on its own
// object: that is how other agents find it in their context (the agent's
// own collider is left out of its own).

#include "engine/core/Component.h"

namespace engine {
class Collider;
}
class Flock;

class FlockAgent : public engine::Component {
 public:
  void Awake() override;

  void Initialize(Flock* flock) { agentFlock = flock; }
  Flock* AgentFlock() const { return agentFlock; }
  engine::Collider* AgentCollider() const { return agentCollider; }

 private:
  Flock* agentFlock = nullptr;
  engine::Collider* agentCollider = nullptr;
};
