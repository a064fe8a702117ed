/*
 * Steers by the agent's ground-plane offset from center alone; the neighbours and the flock are
 * not used. OnValidate reports a radius that CalculateMove could not divide by.
 */
#include "game/crowd/StayInRadiusBehavior.h"

#include "engine/core/Transform.h"
#include "game/crowd/Flock.h"
#include "game/crowd/FlockAgent.h"
#include "game/crowd/FlockMath.h"

void StayInRadiusBehavior::Fields(engine::Archive& a) {
  a.Field("center", center);
  a.Field("radius", radius);
}

void StayInRadiusBehavior::OnValidate(engine::AssetContext& context) {
  // The pull is measured in radii: a circle of no size has none.
  if (!(radius > 0)) context.Error("radius", "the radius must be above 0");
}

engine::Vector2 StayInRadiusBehavior::CalculateMove(FlockAgent& agent,
                                                    const std::vector<engine::Transform*>& context, Flock& flock) {
  const engine::Vector2 offset = center - FlockMath::ToFlat(agent.GetTransform()->GetPosition());
  const float t = glm::length(offset) / radius;
  if (t < 0.9f) return engine::Vector2(0);
  // With radius 15, an agent 18 out has t = 1.2, so its offset is scaled by 1.44.
  return offset * t * t;
}
