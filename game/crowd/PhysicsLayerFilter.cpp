/*
 * Drops the transforms whose layer bit is not set in mask and returns the rest in order; the agent
 * plays no part.
 */
#include "game/crowd/PhysicsLayerFilter.h"

#include "engine/core/Transform.h"

std::vector<engine::Transform*> PhysicsLayerFilter::Filter(FlockAgent& agent,
                                                            const std::vector<engine::Transform*>& original) {
  std::vector<engine::Transform*> kept;
  for (engine::Transform* t : original) {
    const int layer = t->GetGameObject()->GetLayer();
    // The modulo keeps the shift below 32, where it is defined.
    if (mask & (1u << (static_cast<unsigned>(layer) % 32u))) kept.push_back(t);
  }
  return kept;
}
