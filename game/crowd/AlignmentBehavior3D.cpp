/*
 * Averages the neighbours' forward directions into a move along the ground.
 */
#include "game/crowd/AlignmentBehavior3D.h"

#include "engine/core/Transform.h"
#include "game/crowd/Flock3D.h"
#include "game/crowd/FlockAgent3D.h"

engine::Vector3 AlignmentBehavior3D::CalculateMove(FlockAgent3D& agent,
                                                   const std::vector<engine::Transform*>& context, Flock3D& flock) {
  if (context.empty()) return engine::Vector3(0);
  const std::vector<engine::Transform*> kept = Filtered(agent, context);
  // The filter can empty a context that had neighbours, and the mean below divides by the kept
  // count.
  if (kept.empty()) return engine::Vector3(0);
  engine::Vector3 sum(0);
  for (engine::Transform* t : kept) sum += t->Forward();
  sum /= static_cast<float>(kept.size());
  // The result is not normalised again, so neighbours facing opposite ways cancel out.
  return {sum.x, 0, sum.z};
}
