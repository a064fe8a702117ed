/*
 * Averages the positions of the filtered neighbours and returns the agent's forward eased one
 * frame towards a target built from that mean.
 */
#include "game/crowd/SteeredCohesionBehavior3D.h"

#include <limits>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/crowd/Flock3D.h"
#include "game/crowd/FlockAgent3D.h"

void SteeredCohesionBehavior3D::Fields(engine::Archive& a) {
  FilteredFlockBehavior3D::Fields(a);
  a.Field("agentSmoothTime", agentSmoothTime).Min(0);
}

engine::Vector3 SteeredCohesionBehavior3D::CalculateMove(FlockAgent3D& agent,
                                                         const std::vector<engine::Transform*>& context, Flock3D& flock) {
  if (context.empty()) return engine::Vector3(0);
  const std::vector<engine::Transform*> kept = Filtered(agent, context);
  // The filter can empty a context that had entries, and the mean below divides by the kept count.
  if (kept.empty()) return engine::Vector3(0);
  engine::Vector3 sum(0);
  for (engine::Transform* t : kept) sum += t->GetPosition();
  const engine::Vector3 mean = sum / static_cast<float>(kept.size());
  const engine::Vector3 own = agent.GetTransform()->GetPosition();
  // Height ignores the neighbours: a mean of (4, 3, 2) seen from (1, 5, 2) gives (3, -5, 0).
  const engine::Vector3 target(mean.x - own.x, -own.y, mean.z - own.z);
  return engine::SmoothDamp(agent.GetTransform()->Forward(), target, currentVelocity, agentSmoothTime,
                            std::numeric_limits<float>::infinity(), engine::Time::DeltaTime());
}
