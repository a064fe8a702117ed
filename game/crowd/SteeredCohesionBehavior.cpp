/*
 * Sums the ground-plane positions of the filtered neighbours, forms a target relative to the
 * agent, and returns the agent's flat heading eased one frame towards it.
 */
#include "game/crowd/SteeredCohesionBehavior.h"

#include <limits>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/crowd/Flock.h"
#include "game/crowd/FlockAgent.h"
#include "game/crowd/FlockMath.h"

void SteeredCohesionBehavior::Fields(engine::Archive& a) {
  FilteredFlockBehavior::Fields(a);
  a.Field("agentSmoothTime", agentSmoothTime).Min(0);
}

engine::Vector2 SteeredCohesionBehavior::CalculateMove(FlockAgent& agent,
                                                       const std::vector<engine::Transform*>& context, Flock& flock) {
  // Leaves before the division below, and without advancing the spring.
  if (context.empty()) return engine::Vector2(0);
  engine::Vector2 sum(0);
  for (engine::Transform* t : Filtered(agent, context)) sum += FlockMath::ToFlat(t->GetPosition());
  const engine::Vector2 target =
      sum / static_cast<float>(context.size()) - FlockMath::ToFlat(agent.GetTransform()->GetPosition());
  // Each call advances currentVelocity, so the result also depends on earlier calls; infinity sets
  // no limit on the rate.
  return engine::SmoothDamp(FlockMath::FlatHeading(*agent.GetTransform()), target, currentVelocity, agentSmoothTime,
                            std::numeric_limits<float>::infinity(), engine::Time::DeltaTime());
}
