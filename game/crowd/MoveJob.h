#pragma once
// The parallel step of a job flock: one unit's move for one frame, run for
// every unit at once. It reads one frame's arrays (the snapshot of every
// unit at the frame's start) and writes the next frame's entry of its own
// unit only, so all units step from the same snapshot and the result does
// not depend on how many threads run it, or in which order.
//
// A unit's neighbours are the other units within the rule radii (strictly
// closer; a unit at exactly its own position is not one). Each unit keeps its
// neighbour records to itself while it steps: they are gathered and averaged
// in the unit's own pass, never in arrays shared between units.

#include <span>

#include "engine/core/JobSystem.h"
#include "engine/core/Math.h"

class FlockNeighbourGrid;

struct MoveJob {
  // Batches of consecutive units, each stepped whole by one thread.
  static constexpr int kBatchSize = 5;
  // Batches a thread takes at a time: a batch alone is too little work to
  // pay for handing it out.
  static constexpr int kBatchesPerTask = 4;
  // The heading spring's speed limit.
  static constexpr float kMaxTurnSpeed = 10000;

  // The frame's snapshot, one entry per unit.
  std::span<const engine::Vector3> unitCurrentVelocities;  // heading spring states
  std::span<const engine::Vector3> unitForwardDirections;  // normalised
  std::span<const engine::Vector3> unitPositions;
  std::span<const float> allUnitsSpeeds;
  // Where the search for neighbours starts: a grid of unitPositions, or null
  // to test every unit against every other.
  const FlockNeighbourGrid* neighbourGrid = nullptr;

  engine::Vector3 flockPosition{0, 0, 0};
  float cohesionDistance = 0;
  float avoidanceDistance = 0;
  float aligementDistance = 0;
  float boundsDistance = 0;
  float obstacleDistance = 0;  // no obstacle rule in the job: unused
  float cohesionWeight = 0;
  float avoidanceWeight = 0;
  float aligementWeight = 0;
  float boundsWeight = 0;
  float obstacleWeight = 0;  // unused, as obstacleDistance
  float fovAngle = 0;
  float minSpeed = 0;
  float maxSpeed = 0;
  float smoothDamp = 0;
  float deltaTime = 0;

  // The next frame, written at the unit's own index only.
  std::span<engine::Vector3> nextCurrentVelocities;
  std::span<engine::Vector3> nextForwardDirections;
  std::span<engine::Vector3> nextPositions;
  std::span<float> nextSpeeds;

  // Readies the job for Execute (after the fields are set; Run does it).
  void Prepare();
  // Steps unit index.
  void Execute(int index) const;
  // Steps every unit on the job system, in batches of kBatchSize, and
  // returns once all are done.
  void Run() {
    engine::JobSystem::Affinity once;
    Run(once);
  }
  // The same for a job run every frame: affinity is the loop's, kept from
  // frame to frame.
  void Run(engine::JobSystem::Affinity& affinity) {
    Prepare();
    engine::JobSystem::ParallelFor(static_cast<int>(unitPositions.size()), kBatchSize, kBatchesPerTask, affinity,
                                   [this](int begin, int end) {
                                     for (int i = begin; i < end; ++i) Execute(i);
                                   });
  }

 private:
  float _minViewCosine = -1;  // fovAngle as a bound on the cosine
};
