/*
 * Computes one unit's next heading, speed and position from the frame's snapshot. Execute passes
 * each candidate, from the grid or from a full scan, to one visitor that sums the neighbour
 * records by radius. The means become weighted unit directions, a pull towards home joins them
 * near the bounds, and a spring turns the forward towards the sum. Prepare has to run first,
 * because the view test relies on the cosine it derives.
 */
#include "game/crowd/MoveJob.h"

#include <cmath>

#include "game/crowd/FlockMath.h"
#include "game/crowd/FlockNeighbourGrid.h"

namespace {

// A recorded neighbour standing within 1e-5 of the world origin is left out
// of the means, as an unfilled record would be.
bool AtOrigin(const engine::Vector3& p) { return glm::dot(p, p) < 1e-10f; }

}  // namespace

void MoveJob::Execute(int i) const {
  const engine::Vector3 position = unitPositions[i];
  const engine::Vector3 forward = unitForwardDirections[i];
  float speed = allUnitsSpeeds[i];

  const float cohesionSq = cohesionDistance * cohesionDistance;
  const float avoidanceSq = avoidanceDistance * avoidanceDistance;
  const float aligementSq = aligementDistance * aligementDistance;
  const float reachSq = std::max(cohesionSq, std::max(avoidanceSq, aligementSq));
  const float minCosine = _minViewCosine;

  // The neighbour records, summed as they are found.
  float speedSum = 0;
  int speedCount = 0;
  engine::Vector3 cohesionSum(0), avoidanceSum(0), aligementSum(0);
  int cohesionCount = 0, avoidanceCount = 0, aligementCount = 0;

  // The field-of-view test of FlockMath::IsInViewCosine, with the forward's
  // length taken once.
  const float forwardLength = glm::length(forward);
  auto inView = [&](const engine::Vector3& offset, float distanceSq) {
    const float lengths = forwardLength * std::sqrt(distanceSq);
    // Without a usable forward there is no angle to measure, so the neighbour counts as seen for
    // any bound up to 1.
    if (lengths < 1e-15f) return minCosine <= 1;
    return glm::clamp(glm::dot(forward, offset) / lengths, -1.0f, 1.0f) >= minCosine;
  };
  auto visit = [&](int m, const engine::Vector3& other) {
    const engine::Vector3 offset = other - position;
    const float distanceSq = glm::dot(offset, offset);
    // Drops the unit itself, at distance zero, and through the negated test any not-a-number
    // distance as well.
    if (distanceSq < 1e-10f || !(distanceSq < reachSq)) return;
    const bool counts = !AtOrigin(other) && inView(offset, distanceSq);
    if (distanceSq < cohesionSq) {
      // Speed is averaged over everyone within cohesion range, in view or not, while the sums of
      // positions and headings need counts.
      speedSum += allUnitsSpeeds[m];
      ++speedCount;
      if (counts) {
        cohesionSum += other;
        ++cohesionCount;
      }
    }
    if (distanceSq < avoidanceSq && counts) {
      avoidanceSum += position - other;
      ++avoidanceCount;
    }
    if (distanceSq < aligementSq && counts) {
      aligementSum += unitForwardDirections[m];  // unit length already
      ++aligementCount;
    }
  };
  if (neighbourGrid) {
    // Here m indexes the job's arrays, so the grid must name units in the order those arrays are
    // laid out.
    neighbourGrid->ForEachCandidate(position, visit);
  } else {
    const int n = static_cast<int>(unitPositions.size());
    for (int m = 0; m < n; ++m) visit(m, unitPositions[m]);
  }

  // With limits 1 and 3, neighbours at 2 and 5 average 3.5 and give 3; a unit with no neighbours
  // keeps its own speed.
  if (speedCount > 0) speed = glm::clamp(speedSum / static_cast<float>(speedCount), minSpeed, maxSpeed);

  engine::Vector3 heading(0);
  if (cohesionCount > 0)
    heading += engine::SafeNormalize(cohesionSum / static_cast<float>(cohesionCount) - position) * cohesionWeight;
  if (avoidanceCount > 0)
    heading += engine::SafeNormalize(avoidanceSum / static_cast<float>(avoidanceCount)) * avoidanceWeight;
  if (aligementCount > 0)
    heading += engine::SafeNormalize(aligementSum / static_cast<float>(aligementCount)) * aligementWeight;
  const engine::Vector3 home = flockPosition - position;
  // The pull starts at nine tenths of the bounds, so at 18 for a distance of 20.
  if (glm::length(home) >= boundsDistance * 0.9f) heading += engine::SafeNormalize(home) * boundsWeight;

  // A copy, because SmoothDamp updates the spring while the snapshot must stay as it was.
  engine::Vector3 spring = unitCurrentVelocities[i];
  const engine::Vector3 smoothed =
      engine::SmoothDamp(forward, heading, spring, smoothDamp, kMaxTurnSpeed, deltaTime);
  engine::Vector3 velocity = engine::SafeNormalize(smoothed) * speed;
  // When the smoothed heading or the speed vanishes, the old forward stands in, so the heading
  // stored below is not lost.
  if (glm::dot(velocity, velocity) < 1e-10f) velocity = forward;

  nextCurrentVelocities[i] = spring;
  nextForwardDirections[i] = engine::SafeNormalize(velocity);
  nextPositions[i] = position + velocity * deltaTime;
  nextSpeeds[i] = speed;
}

// Converted once per run, as the angle is the same for all units.
void MoveJob::Prepare() { _minViewCosine = FlockMath::MinViewCosine(fovAngle); }
