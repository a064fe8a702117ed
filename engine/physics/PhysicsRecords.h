#pragma once
// The physics world's own bookkeeping of what takes part in the simulation:
// one record per registered collider, and one per body: per Rigidbody, and
// per object that carries solid colliders without one. Records live in
// dense tables and are addressed by slot; a collider record also carries a
// registration id, new at every registration and never reused, so that a
// contact or handle from an earlier life of a pooled object is told apart
// from the current one.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/ColliderShape.h"

class b2Body;
class b2Fixture;

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ColliderRecord {
  // The fields that the world looks at on every step come first, so that a
  // pass over the table reads one cache line of most records.
  Collider* collider = nullptr;  // valid while alive
  GameObject* object = nullptr;
  Transform* transform = nullptr;
  // What the fixtures were built from, to notice changes.
  Transform* parent = nullptr;
  Vector3 scale{1, 1, 1};
  uint32_t id = 0;      // registration; 0 marks a free slot
  bool alive = false;   // registered and taking part
  bool dirty = false;   // fixtures (or the body they belong to) must be rebuilt
  bool queued = false;  // in the world's dirty list
  bool trigger = false;
  int layer = 0;
  int body = -1;
  bool own = true;      // on the body's own object (not a child of it)
  // Resting triggers: the placement its shape was last measured at (a
  // fingerprint of the transform chain), whether it has stayed there since
  // the step before, and its item in the trigger contacts' resting grid.
  bool still = false;
  uint64_t pose = 0;    // 0: measure again
  int restItem = -1;
  int ownerId = 0;      // instance id of the object whose body carries it (itself without one)
  int triggerIndex = -1;  // place in the world's list of triggers
  uint32_t stamp = 0;   // last query that reported it (one result per collider)
  uint32_t movedUpdate = 0;  // solids: the trigger update in which it last moved
  // Height range, world and relative to the body owner's height.
  float yMin = 0, yMax = 0;
  float relYMin = 0, relYMax = 0;
  Vector2 boxMin{0, 0}, boxMax{0, 0};  // around the shape's footprint
  // Solid colliders are Box2D fixtures (a large box is several tiles);
  // triggers are tested by the world itself against their shape as the last
  // step (or flush) left it.
  std::vector<b2Fixture*> fixtures;
  int fixtureCount = 0;
  // Where a collider on a child sits on its body's owner.
  Vector3 relPosition{0, 0, 0};
  Quaternion relRotation{1, 0, 0, 0};
  ColliderShape shape;
};

struct BodyRecord {
  GameObject* owner = nullptr;  // null marks a free slot
  int ownerId = 0;              // its instance id (the owner may be gone when the body is freed)
  Transform* transform = nullptr;
  Rigidbody* rigidbody = nullptr;  // the owner's registered Rigidbody, if any
  b2Body* body = nullptr;  // only while it carries solid colliders; else code moves it
  std::vector<int> colliders;  // solid collider slots carried by this body
  std::vector<int> triggers;   // trigger collider slots riding on it
  bool dirty = true;           // type, mass and flags must be refreshed
  bool queued = false;
  bool fresh = true;           // made since the last refresh: takes the Rigidbody's velocity
  // Without a Box2D body: found still at the last write-back (no velocity,
  // no move waiting), so write-backs pass it over until its Rigidbody is
  // given a velocity or a move (a resting pick-up).
  bool resting = false;
  // The placement that the body and the transform last agreed on.
  Vector3 syncedPosition{0, 0, 0};
  Quaternion syncedRotation{1, 0, 0, 0};
  float syncedAngle = 0;  // Box2D angle at that time
};

inline bool HeightsOverlap(const ColliderRecord& a, const ColliderRecord& b) {
  return a.yMin < b.yMax && b.yMin < a.yMax;
}

}  // namespace engine
