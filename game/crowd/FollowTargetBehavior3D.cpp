/*
 * Turns the flock's target into a move for one agent, as a raw offset that is not normalised here:
 * 10 units away gives a length of 10.
 */
#include "game/crowd/FollowTargetBehavior3D.h"

#include "engine/core/Transform.h"
#include "game/crowd/Flock3D.h"
#include "game/crowd/FlockAgent3D.h"

engine::Vector3 FollowTargetBehavior3D::CalculateMove(FlockAgent3D& agent,
                                                      const std::vector<engine::Transform*>& context, Flock3D& flock) {
  engine::Transform* target = flock.Target.Get();
  if (context.empty() || !target) return engine::Vector3(0);
  return target->GetPosition() - agent.GetTransform()->GetPosition();
}
