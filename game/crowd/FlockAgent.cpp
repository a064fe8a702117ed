/*
 * Looks up the agent's collider on waking, which Flock compares by pointer to leave the agent out
 * of its own context.
 */
#include "game/crowd/FlockAgent.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

void FlockAgent::Awake() {
  agentCollider = GetComponent<engine::Collider>();
  if (!agentCollider) {
    engine::Log::Error("FlockAgent '" + GetGameObject()->GetName() + "' has no collider: no other agent sees it");
  }
}
