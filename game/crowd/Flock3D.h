#pragma once
// The manager of a 3D flock (see FlockBase): its agents spawn scattered over
// a disc of the ground around it, turned about world forward, and steer by
// 3D moves. An agent's context holds at most 2 x startingCount colliders.

#include <cstddef>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "game/crowd/FlockAgent3D.h"
#include "game/crowd/FlockBase.h"
#include "game/crowd/FlockBehavior3D.h"

class Flock3D : public FlockBase<Flock3D, FlockAgent3D, FlockBehavior3D, engine::Vector3> {
 public:
  static constexpr const char* kName = "Flock3D";
  static constexpr const char* kAgentName = "FlockAgent3D";

  // A point of the ball of radius spread laid on the ground, and a turn
  // about world forward.
  static std::pair<engine::Vector3, engine::Quaternion> SpawnPlacement(float spread) {
    const engine::Vector3 ball = engine::Random::InsideUnitSphere() * spread;
    const float turn = engine::Random::Range(0.0f, 360.0f);
    return {engine::Vector3(ball.x, 0, ball.z), engine::EulerDegrees({0, 0, turn})};
  }

  engine::Ref<engine::Transform> Target;  // what FollowTargetBehavior3D heads for

 protected:
  void MoreFields(engine::Archive& a) override { a.Field("Target", Target); }
  void PrepareStart() override {
    // The buffer holds 2 x startingCount colliders; any beyond go unseen.
    _colliderCapacity = static_cast<size_t>(2 * startingCount);
    _colliders.reserve(_colliderCapacity);
  }
};
