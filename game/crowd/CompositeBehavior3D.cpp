/*
 * Sums the moves of several 3D behaviours into one ground-plane move.
 */
#include "game/crowd/CompositeBehavior3D.h"

engine::Vector3 CompositeBehavior3D::CalculateMove(FlockAgent3D& agent,
                                                   const std::vector<engine::Transform*>& context, Flock3D& flock) {
  if (!Paired()) return engine::Vector3(0);
  engine::Vector3 move(0);
  for (size_t i = 0; i < behaviors.size(); ++i) {
    if (!behaviors[i]) continue;
    const float weight = weights[i];
    const engine::Vector3 m = behaviors[i]->CalculateMove(agent, context, flock);
    const engine::Vector3 weighted = m * weight;
    // The test includes Y, which the sum ignores, and uses the plain weight: weight 0.5 and move
    // (2, 0, 0) are tested as length 1 but add 0.5.
    if (glm::dot(weighted, weighted) < 1e-10f) continue;
    const engine::Vector3 part = m * (weight * weight);
    move.x += part.x;
    move.z += part.z;
  }
  return move;
}
