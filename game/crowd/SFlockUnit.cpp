/*
 * Steers one flock unit per MoveUnit call. The unit sorts its flock mates into three neighbour
 * lists, takes its speed from one of them, and sums five weighted rule vectors into a heading that
 * a spring follows. Positions come from the flock's shared table, not from the transforms, so
 * SFlock must have gathered its units earlier in the same frame. The new position goes to both the
 * transform and the table.
 */
#include "game/crowd/SFlockUnit.h"

#include <limits>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/crowd/FlockMath.h"
#include "game/crowd/SFlock.h"

namespace {

// The first thing a ray meets within distance on the mask, if anything.
bool Cast(const engine::Vector3& origin, const engine::Vector3& direction, float distance, uint32_t mask,
          float* hitDistance) {
  // An empty mask can hit nothing and a ray needs length, so neither case reaches the physics
  // world. Without a world the way counts as clear.
  if (mask == 0 || distance <= 0) return false;
  engine::PhysicsWorld* world = engine::PhysicsWorld::Find();
  if (!world) return false;
  const auto hits = world->RaycastAll(origin, direction, distance, mask);
  if (hits.empty()) return false;
  // Reading the front hit as the nearest relies on RaycastAll listing hits by distance.
  if (hitDistance) *hitDistance = hits.front().distance;
  return true;
}

}  // namespace

void SFlockUnit::Fields(engine::Archive& a) {
  a.Field("FOVAngle", FOVAngle).Range(0, 180);
  a.Field("smoothDamp", smoothDamp).Min(0);
  a.Field("obstacleMask", obstacleMask);
  a.Field("directionsToCheckWhenAvoidingObstacles", directionsToCheckWhenAvoidingObstacles);
}

// The flock reads myTransform when it gathers positions, so it has to be set before the first
// Update.
void SFlockUnit::Awake() { myTransform = GetTransform(); }

// Looks the unit up by its _index, which is valid only for units gathered this frame; the
// neighbour lists hold only such units.
engine::Vector3 SFlockUnit::PositionOf(const SFlockUnit* unit) const {
  return assignedFlock->_positions[unit->_index];
}

bool SFlockUnit::IsInFOV(const engine::Vector3& position) const {
  return FlockMath::IsInView(myTransform->Forward(), position - PositionOf(this), FOVAngle);
}

void SFlockUnit::MoveUnit() {
  // _index stays -1 until the flock first gathers this unit; going on would read outside the
  // position table.
  if (!assignedFlock || _index < 0) return;
  // The order matters: the speed and three of the rules read the lists filled here.
  FindNeighbours();
  CalculateSpeed();

  const SFlock& f = *assignedFlock;
  const engine::Vector3 cohesion = CalculateCohesionVector() * f._cohesionWeight;
  const engine::Vector3 avoidance = CalculateAvoidanceVector() * f._avoidanceWeight;
  const engine::Vector3 aligement = CalculateAligementVector() * f._aligementWeight;
  const engine::Vector3 bounds = CalculateBoundsVector() * f._boundsWeight;
  const engine::Vector3 obstacle = CalculateObstacleVector() * f._obstacleWeight;
  // The sum is not normalised, so the weights decide both its direction and how hard it pulls on
  // the spring.
  const engine::Vector3 heading = cohesion + avoidance + aligement + bounds + obstacle;

  const engine::Vector3 forward = myTransform->Forward();
  const float dt = engine::Time::DeltaTime();
  // Infinity leaves the spring's rate of change uncapped. currentVelocity carries over between
  // frames, which is what makes the turn continuous.
  const engine::Vector3 smoothed = engine::SmoothDamp(forward, heading, currentVelocity, smoothDamp,
                                                      std::numeric_limits<float>::infinity(), dt);
  // Only the direction of the smoothed heading is kept; its length is replaced by speed.
  engine::Vector3 velocity = engine::SafeNormalize(smoothed) * speed;
  // The test is on the squared length, so it catches velocities shorter than 0.00001. Falling back
  // to forward gives LookRotation a usable direction.
  if (glm::dot(velocity, velocity) < 1e-10f) velocity = forward;

  myTransform->SetRotation(FlockMath::LookRotation(velocity));
  const engine::Vector3 moved = PositionOf(this) + velocity * dt;
  myTransform->SetPosition(moved);
  // Units stepped later this frame measure their distances from this entry.
  assignedFlock->_positions[_index] = moved;
}

// Compares squared distances with squared radii, which needs no square root. The tests are
// independent and inclusive, so a unit can be in several lists: with radii of 3, 1 and 2, one at
// distance 1.5 (squared 2.25) passes 9 and 4 but not 1, and joins cohesion and alignment only. The
// field of view is not checked here; the rules do that themselves.
void SFlockUnit::FindNeighbours() {
  cohesionNeighbours.clear();
  avoidanceNeighbours.clear();
  aligementNeighbours.clear();
  const SFlock& f = *assignedFlock;
  const float cohesionSq = f._cohesionDistance * f._cohesionDistance;
  const float avoidanceSq = f._avoidanceDistance * f._avoidanceDistance;
  const float aligementSq = f._aligementDistance * f._aligementDistance;
  const engine::Vector3 own = f._positions[_index];
  for (size_t k = 0; k < f._live.size(); ++k) {
    SFlockUnit* other = f._live[k];
    if (other == this) continue;
    const engine::Vector3 d = f._positions[k] - own;
    const float distanceSq = glm::dot(d, d);
    if (distanceSq <= cohesionSq) cohesionNeighbours.push_back(other);
    if (distanceSq <= avoidanceSq) avoidanceNeighbours.push_back(other);
    if (distanceSq <= aligementSq) aligementNeighbours.push_back(other);
  }
}

void SFlockUnit::CalculateSpeed() {
  // A unit with no neighbours keeps its speed, which also avoids dividing by zero.
  if (cohesionNeighbours.empty()) return;
  float sum = 0;
  for (const SFlockUnit* n : cohesionNeighbours) sum += n->speed;
  // The unit's own speed is not in the mean. With limits of 1 and 3, neighbours at 3 and 5 average
  // 4, which is clamped to 3.
  speed = glm::clamp(sum / static_cast<float>(cohesionNeighbours.size()), assignedFlock->_minSpeed,
                     assignedFlock->_maxSpeed);
}

// A mean over no neighbour in view is no direction at all: the rule gives zero.
engine::Vector3 SFlockUnit::CalculateCohesionVector() const {
  engine::Vector3 sum(0);
  int inView = 0;
  for (const SFlockUnit* n : cohesionNeighbours) {
    const engine::Vector3 p = PositionOf(n);
    if (!IsInFOV(p)) continue;
    sum += p;
    ++inView;
  }
  if (inView == 0) return engine::Vector3(0);
  // Turns the mean position into a unit direction from here, so the distance to the group does not
  // affect the pull.
  return engine::SafeNormalize(sum / static_cast<float>(inView) - PositionOf(this));
}

engine::Vector3 SFlockUnit::CalculateAvoidanceVector() const {
  engine::Vector3 sum(0);
  int inView = 0;
  const engine::Vector3 own = PositionOf(this);
  for (const SFlockUnit* n : avoidanceNeighbours) {
    const engine::Vector3 p = PositionOf(n);
    if (!IsInFOV(p)) continue;
    // Each term points from the neighbour to this unit, so the mean points away from the group.
    sum += own - p;
    ++inView;
  }
  if (inView == 0) return engine::Vector3(0);
  return engine::SafeNormalize(sum / static_cast<float>(inView));
}

// The unit's own forward counts in the sum but not in the divisor. With
// neighbours but none in view the unit keeps its own heading, as it does with
// no neighbours at all.
engine::Vector3 SFlockUnit::CalculateAligementVector() const {
  const engine::Vector3 forward = myTransform->Forward();
  if (aligementNeighbours.empty()) return forward;
  // Starting from the unit's own forward biases the result towards its present heading.
  engine::Vector3 sum = forward;
  int inView = 0;
  for (const SFlockUnit* n : aligementNeighbours) {
    if (!IsInFOV(PositionOf(n))) continue;
    sum += n->myTransform->Forward();
    ++inView;
  }
  if (inView == 0) return engine::SafeNormalize(forward);
  // The divisor changes only the length, which the normalising removes again.
  return engine::SafeNormalize(sum / static_cast<float>(inView));
}

// The pull has a fixed strength and switches on at 90 % of the distance: with 20, a unit 18 or
// more away from the flock's transform gets a unit vector back to it, and a nearer one gets zero.
engine::Vector3 SFlockUnit::CalculateBoundsVector() const {
  const engine::Vector3 offset = assignedFlock->GetTransform()->GetPosition() - PositionOf(this);
  const bool outside = glm::length(offset) >= assignedFlock->_boundsDistance * 0.9f;
  return outside ? engine::SafeNormalize(offset) : engine::Vector3(0);
}

engine::Vector3 SFlockUnit::CalculateObstacleVector() {
  const SFlock& f = *assignedFlock;
  // Only whether something lies ahead matters here, so no hit distance is asked for.
  if (!Cast(PositionOf(this), myTransform->Forward(), f._obstacleDistance, obstacleMask, nullptr)) {
    currentObstacleAvoidanceVector = engine::Vector3(0);
    return engine::Vector3(0);
  }
  return FindBestDirectionToAvoidObstacle();
}

// Returns the first candidate whose ray is clear, so the list's order is its order of preference.
// If all are blocked, the one with the farthest hit wins: hits at 0.5 and 1.5 choose the second.
// An empty list gives zero.
engine::Vector3 SFlockUnit::FindBestDirectionToAvoidObstacle() {
  const float reach = assignedFlock->_obstacleDistance;
  const engine::Vector3 origin = PositionOf(this);
  engine::Vector3 best(0);
  // Starts below any real distance, so that even a hit at distance 0 can become the best.
  float farthest = -1;
  for (const engine::Vector3& local : directionsToCheckWhenAvoidingObstacles) {
    // Candidates are in the unit's own frame and turn with it before being cast in world space.
    const engine::Vector3 direction = myTransform->TransformDirection(engine::SafeNormalize(local));
    if (direction == engine::Vector3(0)) continue;  // a zero candidate points nowhere
    float hitDistance = 0;
    if (!Cast(origin, direction, reach, obstacleMask, &hitDistance)) {
      currentObstacleAvoidanceVector = engine::SafeNormalize(direction);
      return currentObstacleAvoidanceVector;
    }
    // The hit point lies along the ray, so its distance from the unit is the hit's.
    if (hitDistance > farthest) {
      farthest = hitDistance;
      best = direction;
    }
  }
  return engine::SafeNormalize(best);
}
