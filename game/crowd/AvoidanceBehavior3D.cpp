/*
 * Pushes the agent along the ground, away from neighbours that crowd it in space.
 */
#include "game/crowd/AvoidanceBehavior3D.h"

#include "engine/core/Transform.h"
#include "game/crowd/Flock3D.h"
#include "game/crowd/FlockAgent3D.h"

engine::Vector3 AvoidanceBehavior3D::CalculateMove(FlockAgent3D& agent,
                                                   const std::vector<engine::Transform*>& context, Flock3D& flock) {
  if (context.empty()) return engine::Vector3(0);
  const std::vector<engine::Transform*> kept = Filtered(agent, context);
  if (kept.empty()) return engine::Vector3(0);
  const engine::Vector3 own = agent.GetTransform()->GetPosition();
  engine::Vector3 sum(0);
  int count = 0;
  for (engine::Transform* t : kept) {
    const engine::Vector3 offset = own - t->GetPosition();
    // Height counts here: with a radius of 2, a neighbour 3 straight above is skipped.
    if (glm::dot(offset, offset) >= flock.SquareAvoidanceRadius()) continue;
    sum += offset;
    ++count;
  }
  // Kept neighbours may all be too far away, which would leave a zero divisor.
  if (count == 0) return engine::Vector3(0);
  sum /= static_cast<float>(count);
  // Y is cleared only now, after it has played its part in the distance test.
  return {sum.x, 0, sum.z};
}
