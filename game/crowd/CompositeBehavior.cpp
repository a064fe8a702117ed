/*
 * Sums the weighted moves of several flat behaviours, limiting each one separately.
 */
#include "game/crowd/CompositeBehavior.h"

#include <cmath>

engine::Vector2 CompositeBehavior::CalculateMove(FlockAgent& agent, const std::vector<engine::Transform*>& context,
                                                 Flock& flock) {
  if (!Paired()) return engine::Vector2(0);
  engine::Vector2 move(0);
  for (size_t i = 0; i < behaviors.size(); ++i) {
    // An unset entry is skipped together with its weight.
    if (!behaviors[i]) continue;
    const float weight = weights[i];
    engine::Vector2 part = behaviors[i]->CalculateMove(agent, context, flock) * weight;
    const float lengthSq = glm::dot(part, part);
    if (lengthSq < 1e-10f) continue;
    // Weight 2 and move (3, 0) make (6, 0), cut back to (2, 0); a move no longer than 1 is not
    // cut.
    if (lengthSq > weight * weight) part = part / std::sqrt(lengthSq) * weight;
    move += part;
  }
  return move;
}
