/*
 * Looks up the agent's collider on waking; without one the agent logs an error but is still
 * steered by Flock3D.
 */
#include "game/crowd/FlockAgent3D.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

void FlockAgent3D::Awake() {
  agentCollider = GetComponent<engine::Collider>();
  if (!agentCollider) {
    engine::Log::Error("FlockAgent3D '" + GetGameObject()->GetName() + "' has no collider: no other agent sees it");
  }
}
