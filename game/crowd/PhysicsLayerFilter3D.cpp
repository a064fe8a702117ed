/*
 * Builds a new list by testing each object's layer bit against mask; original is left unchanged,
 * and a mask of 0 keeps nothing.
 */
#include "game/crowd/PhysicsLayerFilter3D.h"

#include "engine/core/Transform.h"

std::vector<engine::Transform*> PhysicsLayerFilter3D::Filter(FlockAgent3D& agent,
                                                            const std::vector<engine::Transform*>& original) {
  std::vector<engine::Transform*> kept;
  for (engine::Transform* t : original) {
    const int layer = t->GetGameObject()->GetLayer();
    if (mask & (1u << (static_cast<unsigned>(layer) % 32u))) kept.push_back(t);
  }
  return kept;
}
