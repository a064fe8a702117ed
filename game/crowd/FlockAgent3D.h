#pragma once
// One agent of a 3D flock (Flock3D). It needs a collider on its own
// object: that is how other agents find it in their context (the agent's
// own collider is left out of its own).

#include "engine/core/Component.h"

namespace engine {
class Collider;
}
class Flock3D;

class FlockAgent3D : public engine::Component {
 public:
  void Awake() override;

  void Initialize(Flock3D* flock) { agentFlock = flock; }
  Flock3D* AgentFlock() const { return agentFlock; }
  engine::Collider* AgentCollider() const { return agentCollider; }

 private:
  Flock3D* agentFlock = nullptr;
  engine::Collider* agentCollider = nullptr;
};
