/*
 * Looks up the FlockAgent3D on each transform's object and compares its AgentFlock with that of
 * the agent being steered.
 */
#include "game/crowd/SameFlockFilter3D.h"

#include "engine/core/Transform.h"
#include "game/crowd/FlockAgent3D.h"

std::vector<engine::Transform*> SameFlockFilter3D::Filter(FlockAgent3D& agent,
                                                         const std::vector<engine::Transform*>& original) {
  std::vector<engine::Transform*> kept;
  for (engine::Transform* t : original) {
    const FlockAgent3D* other = t->GetGameObject()->GetComponent<FlockAgent3D>();
    // Objects without the component give null, so that test has to come first.
    if (other && other->AgentFlock() == agent.AgentFlock()) kept.push_back(t);
  }
  return kept;
}
