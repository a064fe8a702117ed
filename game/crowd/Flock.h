#pragma once
// The manager of a flat flock (see FlockBase): its agents spawn scattered
// over a disc around it, turned about world up, and steer by 2D moves.
//
// The flat flock steers on the ground plane through the engine's physics:
// see FlockMath.

#include <utility>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "game/crowd/FlockAgent.h"
#include "game/crowd/FlockBase.h"
#include "game/crowd/FlockBehavior.h"

class Flock : public FlockBase<Flock, FlockAgent, FlockBehavior, engine::Vector2> {
 public:
  static constexpr const char* kName = "Flock";
  static constexpr const char* kAgentName = "FlockAgent";

  // A point of the disc of radius spread, and a turn about the flat plane's
  // normal, which is world up.
  static std::pair<engine::Vector3, engine::Quaternion> SpawnPlacement(float spread) {
    const engine::Vector2 disc = engine::Random::InsideUnitCircle() * spread;
    const float turn = engine::Random::Range(0.0f, 360.0f);
    return {FlockMath::FromFlat(disc), engine::EulerDegrees({0, turn, 0})};
  }
};
