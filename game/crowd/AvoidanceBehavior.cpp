/*
 * Pushes the agent away from neighbours that crowd it, measuring distance between flat positions.
 */
#include "game/crowd/AvoidanceBehavior.h"

#include "engine/core/Transform.h"
#include "game/crowd/Flock.h"
#include "game/crowd/FlockAgent.h"
#include "game/crowd/FlockMath.h"

engine::Vector2 AvoidanceBehavior::CalculateMove(FlockAgent& agent,
                                                 const std::vector<engine::Transform*>& context, Flock& flock) {
  if (context.empty()) return engine::Vector2(0);
  const engine::Vector2 own = FlockMath::ToFlat(agent.GetTransform()->GetPosition());
  engine::Vector2 sum(0);
  int count = 0;
  for (engine::Transform* t : Filtered(agent, context)) {
    const engine::Vector2 offset = own - FlockMath::ToFlat(t->GetPosition());
    // Both sides are squared, which spares a square root; a neighbour exactly at the radius is
    // already left out.
    if (glm::dot(offset, offset) >= flock.SquareAvoidanceRadius()) continue;
    sum += offset;
    ++count;
  }
  // Only close neighbours are counted, so distant ones do not dilute the push: offsets (1, 0) and
  // (0, 1) give (0.5, 0.5).
  return count > 0 ? sum / static_cast<float>(count) : engine::Vector2(0);
}
