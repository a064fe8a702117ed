/*
 * Looks up the FlockAgent on each transform's object and compares its AgentFlock with that of the
 * agent being steered.
 */
#include "game/crowd/SameFlockFilter.h"

#include "engine/core/Transform.h"
#include "game/crowd/FlockAgent.h"

std::vector<engine::Transform*> SameFlockFilter::Filter(FlockAgent& agent,
                                                         const std::vector<engine::Transform*>& original) {
  std::vector<engine::Transform*> kept;
  for (engine::Transform* t : original) {
    const FlockAgent* other = t->GetGameObject()->GetComponent<FlockAgent>();
    // Objects without the component give null, so that test comes first.
    if (other && other->AgentFlock() == agent.AgentFlock()) kept.push_back(t);
  }
  return kept;
}
