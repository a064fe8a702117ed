/*
 * Blends the neighbours' flat headings into one move for the agent.
 */
#include "game/crowd/AlignmentBehavior.h"

#include "engine/core/Transform.h"
#include "game/crowd/Flock.h"
#include "game/crowd/FlockAgent.h"
#include "game/crowd/FlockMath.h"

engine::Vector2 AlignmentBehavior::CalculateMove(FlockAgent& agent,
                                                 const std::vector<engine::Transform*>& context, Flock& flock) {
  if (context.empty()) return FlockMath::FlatHeading(*agent.GetTransform());
  engine::Vector2 sum(0);
  for (engine::Transform* t : Filtered(agent, context)) sum += FlockMath::FlatHeading(*t);
  // Four neighbours, of which two are kept, both heading (0, 1), give (0, 0.5). The early return
  // keeps the divisor above 0.
  return sum / static_cast<float>(context.size());
}
