#pragma once
// The physics of a level on the ground plane (world x, z; heights stay in
// the transforms), stepped once per fixed step after FixedUpdate. Whoever
// sets up a level or a test adds it to the engine (engine.AddSystem(&physics));
// colliders and rigid bodies register with it while they are enabled and
// active (those enabled earlier are picked up at its first step or query).
//
// Solid colliders are Box2D fixtures: they block and push each other. Their
// bodies: dynamic for a dynamic Rigidbody, kinematic for a kinematic one
// (pushes, is not pushed), static without one. As in Box2D, two solid
// bodies of which neither is dynamic do not meet. Triggers are not Box2D
// shapes: after each step the world tests every trigger against the other
// triggers and the solids itself (TriggerContacts), so every pair with a
// trigger meets whatever carries it: a Rigidbody, a parent's body or nothing.
// A Rigidbody whose colliders are all triggers has no Box2D body; the world
// moves it by its velocity.
//
// A crowd (the dynamic bodies on the crowd layers whose one solid shape is
// a circle: enemies) does not meet itself in Box2D: a uniform spatial hash
// finds its overlapping pairs and a push-apart step parts them through
// their velocities (CrowdSeparation), while Box2D keeps their contacts with
// everything else.
//
// A step, in order: rebuild changed colliders, move Box2D bodies to
// transforms that code has moved (gathering the crowd on the way), part the
// crowd, step Box2D, write
// placements back to the transforms (and move the trigger-only bodies), then
// find the trigger contacts and make their callbacks - never while Box2D
// steps.
//
// Queries see where the last step (or SyncTransforms) put things, plus
// colliders added since, at their placement when added.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/RaycastHit.h"

class b2World;

namespace engine {

class Collider;
class PhysicsQueries;
class PhysicsSettings;
class Rigidbody;
class SolidContacts;
class CrowdSeparation;
class TriggerContacts;

class PhysicsWorld final : public EngineSystem {
 public:
  static constexpr uint32_t kAllLayers = 0xffffffffu;

  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;

  // The world added to the current engine, or null.
  static PhysicsWorld* Find();

  int Order() const override { return 0; }
  void FixedStep() override;
  // One step of dt seconds (FixedStep uses the fixed delta).
  void Step(float dt);

  // Every collider whose shape meets the sphere (its circle on the ground
  // plane and its height range), on a layer of the mask, triggers included.
  std::vector<Collider*> OverlapSphere(const Vector3& point, float radius,
                                       uint32_t layerMask = kAllLayers);
  // The same into a list that the caller keeps (cleared first); returns the count.
  int OverlapSphere(const Vector3& point, float radius, std::vector<Collider*>& results,
                    uint32_t layerMask = kAllLayers);
  // Every collider the ray enters within maxDistance, nearest first, one hit
  // per collider; a ray that starts inside a shape does not hit that shape.
  std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                     float maxDistance, uint32_t layerMask = kAllLayers);

  // The layer collision matrix (all layers meet by default).
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  const LayerCollisionMatrix& Matrix() const { return _matrix; }
  void ApplySettings(const PhysicsSettings& settings);
  // Layers (one bit each) whose bodies part by the crowd separation; none by default.
  void SetCrowdLayers(uint32_t mask);
  uint32_t CrowdLayers() const;
  // Overlapping crowd pairs that the last step parted.
  int CrowdPairCount() const;
  void SetIterations(int velocityIterations, int positionIterations);

  // Moves every body to its transform now (queries then see code's latest moves).
  void SyncTransforms();

  int BodyCount() const { return _bodyCount; }
  int ColliderCount() const { return _colliderCount; }
  int TriggerPairCount() const;
  // Box2D's contacts between solid shapes whose boxes overlap (touching or not).
  int SolidContactCount() const;

  // --- used by Collider and Rigidbody ---
  void AddCollider(Collider* collider);
  void RemoveCollider(Collider* collider);
  void ColliderChanged(Collider* collider);
  void AddRigidbody(Rigidbody* body);
  void RemoveRigidbody(Rigidbody* body);
  void RigidbodyChanged(Rigidbody* body);
  void RigidbodyMoved(Rigidbody* body);  // position or rotation set by code
  void RigidbodyStirred(Rigidbody* body);  // a velocity or a move given to one without a Box2D body
  b2Body* BodyOf(const Rigidbody* body) const;
  Rigidbody* RigidbodyOf(const Collider* collider) const;

 private:
  void Adopt();
  void Flush();
  void DetectChanges();
  void SyncBodies(float dt, bool gatherCrowd);
  void GatherCrowdMember(int slot);
  void PartCrowd(float dt);
  void MeasureTriggers();
  void WriteBack(float dt);
  void QueueCollider(int slot);
  void QueueBody(int slot);
  void QueueSubtree(GameObject* root);
  void RebuildCollider(int slot);
  void DestroyFixtures(ColliderRecord& record);
  void DetachFromBody(int colliderSlot);
  void RefreshBody(int slot);
  int BodyFor(GameObject* owner);
  GameObject* OwnerOf(const Collider* collider) const;
  void UpdateHeights(const BodyRecord& body);
  void Teleport(BodyRecord& body, const Vector3& position, const Quaternion& rotation);
  void EnsureBody(int slot);
  void FreeBody(int slot);
  void AddTrigger(int slot);
  void RemoveTrigger(int slot);
  void UpdateTriggerShape(ColliderRecord& record);
  void MarkCrowd(const ColliderRecord& record);

  std::unique_ptr<b2World> _world;
  LayerCollisionMatrix _matrix;
  std::vector<ColliderRecord> _colliders;
  // Per collider slot, for the change check: a trigger's transform and the
  // parent it was built on (both null for any other slot), so that a trigger
  // still on that parent is passed over without its record being read.
  struct TriggerProbe {
    const Transform* transform = nullptr;
    const Transform* parent = nullptr;
  };
  std::vector<TriggerProbe> _triggerProbes;
  std::vector<int> _freeColliders;
  std::vector<BodyRecord> _bodies;
  std::vector<int> _freeBodies;
  std::unordered_map<int, int> _bodyByOwner;  // GameObject instance id -> body slot
  std::vector<int> _dirtyColliders;
  std::vector<int> _dirtyBodies;
  std::vector<int> _triggers;       // slots of the trigger colliders
  std::vector<int> _looseTriggers;  // added or moved since the last step: not in the grid yet
  std::vector<int> _movedSolids;    // solid collider slots moved (or made) in this step
  std::unique_ptr<SolidContacts> _solids;      // read _colliders and _matrix
  std::unique_ptr<TriggerContacts> _contacts;
  std::unique_ptr<PhysicsQueries> _queries;
  std::unique_ptr<CrowdSeparation> _crowd;
  uint32_t _nextId = 1;
  int _bodyCount = 0;
  int _colliderCount = 0;
  int _velocityIterations = 8;
  int _positionIterations = 3;
  bool _refilter = false;
  bool _adoptPending = true;
  bool _stepping = false;  // inside Step, callbacks included
};

}  // namespace engine
