/*
 * Pulls the agent towards its neighbours on the flat plane.
 */
#include "game/crowd/CohesionBehavior.h"

#include "engine/core/Transform.h"
#include "game/crowd/Flock.h"
#include "game/crowd/FlockAgent.h"
#include "game/crowd/FlockMath.h"

engine::Vector2 CohesionBehavior::CalculateMove(FlockAgent& agent,
                                                const std::vector<engine::Transform*>& context, Flock& flock) {
  if (context.empty()) return engine::Vector2(0);
  engine::Vector2 sum(0);
  for (engine::Transform* t : Filtered(agent, context)) sum += FlockMath::ToFlat(t->GetPosition());
  // With nothing filtered out, neighbours at (2, 0) and (4, 0) and an agent at (1, 0) give (3, 0)
  // - (1, 0) = (2, 0).
  return sum / static_cast<float>(context.size()) - FlockMath::ToFlat(agent.GetTransform()->GetPosition());
}
