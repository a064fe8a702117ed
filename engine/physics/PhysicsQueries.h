#pragma once
// The physics world's questions about what is where: colliders meeting a
// sphere, colliders along a ray. Solid colliders are found through Box2D's
// tree, triggers through the world's trigger grid (as the last step built
// it) and the list of triggers added or moved since. Every answer lists a
// collider once; height ranges are taken into account.

#include <box2d/box2d.h>

#include <vector>

#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/TriggerGrid.h"

namespace engine {

class PhysicsQueries {
 public:
  // grid and resting: the trigger contacts' grids of moving and resting triggers.
  PhysicsQueries(std::vector<ColliderRecord>& records, b2World& world, const TriggerGrid& grid,
                 const TriggerGrid& resting,
                 const std::vector<int>& looseTriggers)
      : _records(records), _world(world), _grid(grid), _resting(resting), _looseTriggers(looseTriggers) {}

  int OverlapSphere(const Vector3& point, float radius, std::vector<Collider*>& results, uint32_t layerMask);
  std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                     uint32_t layerMask);

 private:
  std::vector<ColliderRecord>& _records;
  b2World& _world;
  const TriggerGrid& _grid;
  const TriggerGrid& _resting;  // may list triggers that moved since: the records' own shapes are tested
  const std::vector<int>& _looseTriggers;
  uint32_t _stamp = 0;  // the current query, marked on the records it has reported
};

}  // namespace engine
