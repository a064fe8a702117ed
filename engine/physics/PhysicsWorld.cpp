#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/LookAhead.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CrowdSeparation.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SolidContacts.h"
#include "engine/physics/TriggerContacts.h"

// Box2D times each part of every step with b2Timer (several clock reads for
// every island, and with sleeping off each free enemy is an island of its
// own) only to fill in b2World::GetProfile, which the game never reads. These
// definitions take the place of the library's: a program that links this
// file (every one that steps a b2World does, since only PhysicsWorld makes
// one) binds Box2D's own calls to them instead of the copies in the shared
// library (ELF resolves a symbol to the executable's definition first), and
// a static Box2D leaves its timer file out because nothing is missing. The
// profile then stays all zeros; the physics is the same.
#if defined(__ELF__)
b2Timer::b2Timer() = default;
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }
#endif

namespace engine {

namespace {

// Box2D rejects degenerate shapes; tiny ones still collide.
constexpr float kMinHalfSize = 0.005f;
constexpr float kMinRadius = 0.001f;
// Boxes longer than this (world units) on a side become several fixtures.
constexpr float kMaxTileSize = 16.0f;

b2Vec2 Flat(const Vector3& p) { return b2Vec2(p.x, p.z); }
// A turn about the vertical axis by yaw is a Box2D rotation by -yaw.
float BoxAngle(const Quaternion& q) { return -YawOf(q); }

// Placement of t in the space of its ancestor owner, composed from the local
// placements in between: the same inputs always give the same bits, so a
// compare tells a real move from rounding while the owner travels.
void RelativePose(const Transform* t, const Transform* owner, Vector3& position, Quaternion& rotation) {
  position = Vector3(0);
  rotation = Quaternion(1, 0, 0, 0);
  for (const Transform* x = t; x && x != owner; x = x->GetParent()) {
    position = x->GetLocalRotation() * (position * x->GetLocalScale()) + x->GetLocalPosition();
    rotation = x->GetLocalRotation() * rotation;
  }
}

// A fingerprint of the placement of t: its local placements and parents up
// the chain (each level's folded into the one below). The same placement
// gives the same value; a change of any one word of it, anywhere up the
// chain, always gives a different one (every step of the mix is one-to-one
// in each of its inputs), and several changes at once a different one but
// for odds of 2^-64. The words go in pairs through three independent lanes,
// so that the multiplications do not wait on each other.
uint64_t LocalFingerprint(const Transform* t, uint64_t above) {
  constexpr uint64_t kPrime = 1099511628211ull;
  auto bits = [](float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return static_cast<uint64_t>(b);
  };
  auto pair = [&bits](float lo, float hi) { return bits(lo) | (bits(hi) << 32); };
  auto mix = [](uint64_t h, uint64_t word) { return (h ^ word) * kPrime; };
  const Vector3& p = t->GetLocalPosition();
  const Quaternion& q = t->GetLocalRotation();
  const Vector3& k = t->GetLocalScale();
  uint64_t a = mix(mix(14695981039346656037ull, reinterpret_cast<uintptr_t>(t)), pair(p.x, p.y));
  uint64_t b = mix(mix(0x9e3779b97f4a7c15ull, pair(p.z, q.w)), pair(q.x, q.y));
  uint64_t c = mix(mix(0xc2b2ae3d27d4eb4full, pair(q.z, k.x)), pair(k.y, k.z));
  return mix(mix(mix(a, above), b), c);
}

uint64_t ChainFingerprint(const Transform* t) { return t ? LocalFingerprint(t, ChainFingerprint(t->GetParent())) : 0; }

// Many triggers share a parent (a pool's root): the fingerprints of the
// parents met last, kept for one pass over the triggers (nothing moves
// during it).
class ParentFingerprints {
 public:
  uint64_t Of(const Transform* parent) {
    if (!parent) return 0;
    Slot& s = _slots[(reinterpret_cast<uintptr_t>(parent) >> 4) & (kSlots - 1)];
    if (s.parent != parent) {
      s.parent = parent;
      s.value = ChainFingerprint(parent);
    }
    return s.value;
  }

 private:
  static constexpr int kSlots = 16;
  struct Slot {
    const Transform* parent = nullptr;
    uint64_t value = 0;
  };
  Slot _slots[kSlots];
};

uint64_t PoseFingerprint(const Transform* t, ParentFingerprints& parents) {
  return LocalFingerprint(t, parents.Of(t->GetParent())) | 1;  // never 0, which means "measure again"
}

// The passes over the body table chase a few pointers from each record (the
// transform, the Rigidbody, the Box2D body): asked for a few records ahead,
// they arrive while the records before are worked on.
constexpr size_t kPrefetchAhead = 6;
constexpr size_t kProbeAhead = 2 * kPrefetchAhead;  // the change check does little per collider

HF_LOOK_AHEAD void PrefetchBody(const std::vector<BodyRecord>& bodies, size_t i) {
  if (i >= bodies.size()) return;
  const BodyRecord& b = bodies[i];
  __builtin_prefetch(b.transform);
  __builtin_prefetch(b.rigidbody);
  __builtin_prefetch(b.body);
}

// The collider records are large (a shape each) and a pass over the
// triggers reads the first line of each: the record twice as far ahead as
// the transform and the object chased from it.
template <class SlotAt>
HF_LOOK_AHEAD void PrefetchCollider(const std::vector<ColliderRecord>& colliders, size_t i, size_t count, SlotAt&& slotAt) {
  constexpr size_t kPointersAhead = 2 * kPrefetchAhead;  // little work per record: further ahead
  if (i + 2 * kPointersAhead < count) __builtin_prefetch(&colliders[slotAt(i + 2 * kPointersAhead)]);
  if (i + kPointersAhead >= count) return;
  const ColliderRecord& ahead = colliders[slotAt(i + kPointersAhead)];
  __builtin_prefetch(ahead.transform);
  __builtin_prefetch(ahead.object);
}

}  // namespace

PhysicsWorld::PhysicsWorld()
    : _world(std::make_unique<b2World>(b2Vec2(0, 0))),
      _solids(std::make_unique<SolidContacts>(_colliders, _matrix)),
      _contacts(std::make_unique<TriggerContacts>(_colliders, _matrix)),
      _queries(std::make_unique<PhysicsQueries>(_colliders, *_world, _contacts->Grid(), _contacts->RestingGrid(),
                                                _looseTriggers)),
      _crowd(std::make_unique<CrowdSeparation>()) {
  _world->SetContactListener(_solids.get());
  _world->SetContactFilter(_solids.get());
  // Box2D skips contacts between two resting bodies; a static obstacle put
  // down by code next to a resting body must still push it.
  _world->SetAllowSleeping(false);
  // Bodies here are slow next to their sizes; no sweeps needed.
  _world->SetContinuousPhysics(false);
  // Nothing here applies forces (bodies move by their velocities), so the
  // accumulated forces stay zero and need no clearing after every step.
  _world->SetAutoClearForces(false);
}

PhysicsWorld::~PhysicsWorld() {
  if (Engine* e = Engine::Current()) e->RemoveSystem(this);
  for (ColliderRecord& r : _colliders) {
    if (r.alive && r.collider) {
      r.collider->_world = nullptr;
      r.collider->_record = -1;
    }
  }
  for (BodyRecord& b : _bodies) {
    if (b.owner && b.rigidbody) {
      b.rigidbody->_world = nullptr;
      b.rigidbody->_body = -1;
      b.rigidbody->_b2Body = nullptr;
    }
  }
  _world->SetContactListener(nullptr);
  _world->SetContactFilter(nullptr);
  _world.reset();
}

PhysicsWorld* PhysicsWorld::Find() {
  Engine* e = Engine::Current();
  return e ? e->GetSystem<PhysicsWorld>() : nullptr;
}

// --- registration ---------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider* collider) {
  if (collider->_world == this) return;
  int slot;
  if (!_freeColliders.empty()) {
    slot = _freeColliders.back();
    _freeColliders.pop_back();
  } else {
    slot = static_cast<int>(_colliders.size());
    _colliders.emplace_back();
    _triggerProbes.emplace_back();
  }
  ColliderRecord& r = _colliders[slot];
  r = ColliderRecord{};
  _triggerProbes[slot] = {};  // checked through its record until it is built
  r.collider = collider;
  r.object = collider->GetGameObject();
  r.transform = collider->GetTransform();
  r.id = _nextId++;
  if (_nextId == 0) _nextId = 1;
  r.alive = true;
  r.trigger = collider->IsTrigger();
  r.layer = r.object->GetLayer();
  r.ownerId = r.object->GetInstanceID();
  // Until it is built, the height range is the object's height.
  r.yMin = r.yMax = r.transform->GetPosition().y;
  collider->_world = this;
  collider->_record = slot;
  ++_colliderCount;
  QueueCollider(slot);
}

void PhysicsWorld::RemoveCollider(Collider* collider) {
  if (collider->_world != this) return;
  const int slot = collider->_record;
  ColliderRecord& r = _colliders[slot];
  // The record keeps its id and its fixtures until the next flush; queries
  // and contacts skip it from now on.
  r.alive = false;
  r.collider = nullptr;
  _triggerProbes[slot] = {};  // its transform may go before the next flush
  collider->_world = nullptr;
  collider->_record = -1;
  --_colliderCount;
  QueueCollider(slot);
}

void PhysicsWorld::ColliderChanged(Collider* collider) {
  if (collider->_world == this) QueueCollider(collider->_record);
}

void PhysicsWorld::AddRigidbody(Rigidbody* rb) {
  if (rb->_world == this) return;
  const int slot = BodyFor(rb->GetGameObject());
  BodyRecord& b = _bodies[slot];
  b.rigidbody = rb;
  b.fresh = true;
  b.resting = false;
  rb->_world = this;
  rb->_body = slot;
  rb->_b2Body = b.body;
  QueueBody(slot);
  QueueSubtree(rb->GetGameObject());
}

void PhysicsWorld::RemoveRigidbody(Rigidbody* rb) {
  if (rb->_world != this) return;
  const int slot = rb->_body;
  BodyRecord& b = _bodies[slot];
  if (b.body) {
    const b2Vec2 v = b.body->GetLinearVelocity();
    rb->_velocity.x = v.x;
    rb->_velocity.z = v.y;
  }
  b.rigidbody = nullptr;
  rb->_world = nullptr;
  rb->_body = -1;
  rb->_b2Body = nullptr;
  QueueBody(slot);
  QueueSubtree(rb->GetGameObject());
}

void PhysicsWorld::RigidbodyChanged(Rigidbody* rb) {
  if (rb->_world == this) QueueBody(rb->_body);
}

void PhysicsWorld::RigidbodyMoved(Rigidbody* rb) {
  if (rb->_world != this) return;
  BodyRecord& b = _bodies[rb->_body];
  Teleport(b, b.transform->GetPosition(), b.transform->GetRotation());
  for (int slot : b.triggers) {
    UpdateTriggerShape(_colliders[slot]);
    _colliders[slot].pose = 0;
    _looseTriggers.push_back(slot);  // the grid still has it where it was
  }
}

void PhysicsWorld::RigidbodyStirred(Rigidbody* rb) {
  if (rb->_world != this) return;
  BodyRecord& b = _bodies[rb->_body];
  if (b.resting) b.resting = false;
}

b2Body* PhysicsWorld::BodyOf(const Rigidbody* rb) const {
  return rb->_world == this ? rb->_b2Body : nullptr;
}

Rigidbody* PhysicsWorld::RigidbodyOf(const Collider* collider) const {
  if (collider->_world != this) return nullptr;
  const int body = _colliders[collider->_record].body;
  return body >= 0 ? _bodies[body].rigidbody : nullptr;
}

void PhysicsWorld::QueueCollider(int slot) {
  ColliderRecord& r = _colliders[slot];
  r.dirty = true;
  if (!r.queued) {
    r.queued = true;
    _dirtyColliders.push_back(slot);
  }
}

void PhysicsWorld::QueueBody(int slot) {
  BodyRecord& b = _bodies[slot];
  b.dirty = true;
  if (!b.queued) {
    b.queued = true;
    _dirtyBodies.push_back(slot);
  }
}

void PhysicsWorld::QueueSubtree(GameObject* root) {
  // Colliders below may move onto this body (or off it, to their own).
  for (Collider* c : root->GetComponentsInChildren<Collider>(true)) {
    if (c->_world == this) QueueCollider(c->_record);
  }
}

void PhysicsWorld::Adopt() {
  _adoptPending = false;
  Engine* e = Engine::Current();
  if (!e) return;
  for (Rigidbody* rb : e->FindObjectsOfType<Rigidbody>()) {
    if (!rb->_world) AddRigidbody(rb);
  }
  for (Collider* c : e->FindObjectsOfType<Collider>()) {
    if (!c->_world) AddCollider(c);
  }
}

// --- bodies and shapes ------------------------------------------------------------

GameObject* PhysicsWorld::OwnerOf(const Collider* collider) const {
  for (Transform* t = collider->GetTransform(); t; t = t->GetParent()) {
    Rigidbody* rb = t->GetGameObject()->GetComponent<Rigidbody>();
    if (rb && rb->_world == this) return t->GetGameObject();
  }
  return collider->GetGameObject();
}

int PhysicsWorld::BodyFor(GameObject* owner) {
  auto it = _bodyByOwner.find(owner->GetInstanceID());
  if (it != _bodyByOwner.end()) return it->second;
  int slot;
  if (!_freeBodies.empty()) {
    slot = _freeBodies.back();
    _freeBodies.pop_back();
  } else {
    slot = static_cast<int>(_bodies.size());
    _bodies.emplace_back();
  }
  BodyRecord& b = _bodies[slot];
  b = BodyRecord{};
  b.owner = owner;
  b.ownerId = owner->GetInstanceID();
  b.transform = owner->GetTransform();
  b.syncedPosition = b.transform->GetPosition();
  b.syncedRotation = b.transform->GetRotation();
  b.syncedAngle = BoxAngle(b.syncedRotation);
  _bodyByOwner.emplace(b.ownerId, slot);
  ++_bodyCount;
  QueueBody(slot);
  return slot;
}

void PhysicsWorld::EnsureBody(int slot) {
  BodyRecord& b = _bodies[slot];
  if (b.body) return;
  b.syncedPosition = b.transform->GetPosition();
  b.syncedRotation = b.transform->GetRotation();
  b.syncedAngle = BoxAngle(b.syncedRotation);
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position = Flat(b.syncedPosition);
  def.angle = b.syncedAngle;
  def.userData.pointer = static_cast<uintptr_t>(slot + 1);
  b.body = _world->CreateBody(&def);
  if (b.rigidbody) b.rigidbody->_b2Body = b.body;
  b.fresh = true;  // takes the Rigidbody's velocity when its type is set
  QueueBody(slot);
}

void PhysicsWorld::FreeBody(int slot) {
  BodyRecord& b = _bodies[slot];
  if (b.body) _world->DestroyBody(b.body);
  if (b.rigidbody) b.rigidbody->_b2Body = nullptr;
  for (int t : b.triggers) _colliders[t].body = -1;
  _bodyByOwner.erase(b.ownerId);
  b = BodyRecord{};
  b.owner = nullptr;
  _freeBodies.push_back(slot);
  --_bodyCount;
}

void PhysicsWorld::DestroyFixtures(ColliderRecord& r) {
  if (r.body < 0 || r.fixtureCount == 0) return;
  b2Body* body = _bodies[r.body].body;
  for (int i = 0; i < r.fixtureCount; ++i) body->DestroyFixture(r.fixtures[i]);
  r.fixtures.clear();
  r.fixtureCount = 0;
}

void PhysicsWorld::DetachFromBody(int slot) {
  ColliderRecord& r = _colliders[slot];
  if (r.body < 0) return;
  DestroyFixtures(r);
  BodyRecord& b = _bodies[r.body];
  std::erase(b.colliders, slot);
  std::erase(b.triggers, slot);
  QueueBody(r.body);
  r.body = -1;
}

void PhysicsWorld::AddTrigger(int slot) {
  ColliderRecord& r = _colliders[slot];
  if (r.triggerIndex >= 0) return;
  r.triggerIndex = static_cast<int>(_triggers.size());
  _triggers.push_back(slot);
}

void PhysicsWorld::RemoveTrigger(int slot) {
  ColliderRecord& r = _colliders[slot];
  _contacts->Forget(slot);
  if (r.triggerIndex < 0) return;
  const int last = _triggers.back();
  _triggers[r.triggerIndex] = last;
  _colliders[last].triggerIndex = r.triggerIndex;
  _triggers.pop_back();
  r.triggerIndex = -1;
}

void PhysicsWorld::UpdateTriggerShape(ColliderRecord& r) {
  if (!r.alive) return;
  r.collider->ComputeShape(r.shape);
  r.yMin = r.shape.yMin;
  r.yMax = r.shape.yMax;
  r.layer = r.object->GetLayer();
  Vector2 lo(INFINITY), hi(-INFINITY);
  for (int i = 0; i < r.shape.count; ++i) {
    const ShapePiece& p = r.shape.pieces[i];
    Vector2 h(p.radius);
    if (p.kind == ShapePiece::Kind::Box) {
      const float c = std::abs(std::cos(p.yaw));
      const float s = std::abs(std::sin(p.yaw));
      h = Vector2(p.halfExtents.x * c + p.halfExtents.y * s, p.halfExtents.x * s + p.halfExtents.y * c);
    }
    lo = glm::min(lo, p.center - h);
    hi = glm::max(hi, p.center + h);
  }
  r.boxMin = lo;
  r.boxMax = hi;
}

void PhysicsWorld::RebuildCollider(int slot) {
  GameObject* owner = OwnerOf(_colliders[slot].collider);
  {
    ColliderRecord& r = _colliders[slot];
    r.ownerId = owner->GetInstanceID();
    r.trigger = r.collider->IsTrigger();
    r.layer = r.object->GetLayer();
    r.own = owner == r.object;
    r.parent = r.transform->GetParent();
    r.scale = r.transform->GetLossyScale();
    _triggerProbes[slot] = r.trigger ? TriggerProbe{r.transform, r.parent} : TriggerProbe{};
  }
  if (_colliders[slot].trigger) {
    // Triggers are no Box2D shapes; they ride with their owner's body (if
    // it has one) only so that a teleport of the body moves them at once.
    DetachFromBody(slot);
    auto it = _bodyByOwner.find(owner->GetInstanceID());
    if (it != _bodyByOwner.end()) {
      _colliders[slot].body = it->second;
      _bodies[it->second].triggers.push_back(slot);
    }
    AddTrigger(slot);
    UpdateTriggerShape(_colliders[slot]);
    _colliders[slot].pose = 0;
    _looseTriggers.push_back(slot);
    return;
  }
  RemoveTrigger(slot);
  const int bodySlot = BodyFor(owner);  // may grow the body table
  EnsureBody(bodySlot);
  ColliderRecord& r = _colliders[slot];
  if (r.body != bodySlot) {
    DetachFromBody(slot);
    r.body = bodySlot;
    _bodies[bodySlot].colliders.push_back(slot);
  }
  DestroyFixtures(r);
  QueueBody(bodySlot);  // mass and type may change

  BodyRecord& b = _bodies[bodySlot];
  ColliderShape shape;
  r.collider->ComputeShape(shape);
  // Fixtures are placed relative to the owner's transform as it is now; the
  // body is moved there before the next step if it lags behind.
  const Vector3 ownerPos = b.transform->GetPosition();
  const Quaternion ownerRot = b.transform->GetRotation();
  const float ownerAngle = BoxAngle(ownerRot);
  const b2Transform ownerXf(Flat(ownerPos), b2Rot(ownerAngle));
  r.fixtures.clear();
  b2FixtureDef def;
  def.density = 1.0f;
  def.friction = 0.0f;  // crowds slide along each other and along walls
  def.restitution = 0.0f;
  def.userData.pointer = static_cast<uintptr_t>(slot + 1);
  def.filter.groupIndex = static_cast<int16>(r.layer);  // SolidContacts reads it (LayerOf)
  for (int i = 0; i < shape.count; ++i) {
    const ShapePiece& piece = shape.pieces[i];
    const b2Vec2 local = b2MulT(ownerXf, b2Vec2(piece.center.x, piece.center.y));
    if (piece.kind == ShapePiece::Kind::Circle) {
      b2CircleShape circle;
      circle.m_p = local;
      circle.m_radius = std::max(piece.radius, kMinRadius);
      def.shape = &circle;
      r.fixtures.push_back(b.body->CreateFixture(&def));
      continue;
    }
    // A box larger than a tile (the ground, a long wall) goes in as tiles:
    // one huge box in Box2D's tree makes every query there and every
    // broad-phase update of the bodies around it many times slower.
    const float hx = std::max(piece.halfExtents.x, kMinHalfSize);
    const float hy = std::max(piece.halfExtents.y, kMinHalfSize);
    const int nx = std::max(1, static_cast<int>(std::ceil(hx * 2 / kMaxTileSize)));
    const int ny = std::max(1, static_cast<int>(std::ceil(hy * 2 / kMaxTileSize)));
    const float angle = -piece.yaw - ownerAngle;
    const b2Rot rot(angle);
    for (int ix = 0; ix < nx; ++ix) {
      for (int iy = 0; iy < ny; ++iy) {
        const b2Vec2 offset(-hx + (2 * ix + 1) * hx / nx, -hy + (2 * iy + 1) * hy / ny);
        b2PolygonShape box;
        box.SetAsBox(hx / nx, hy / ny, local + b2Mul(rot, offset), angle);
        def.shape = &box;
        r.fixtures.push_back(b.body->CreateFixture(&def));
      }
    }
  }
  r.fixtureCount = static_cast<int>(r.fixtures.size());
  r.relYMin = shape.yMin - ownerPos.y;
  r.relYMax = shape.yMax - ownerPos.y;
  r.yMin = shape.yMin;
  r.yMax = shape.yMax;
  if (!r.own) RelativePose(r.transform, b.transform, r.relPosition, r.relRotation);
  b.body->SetAwake(true);
  _movedSolids.push_back(slot);
}

void PhysicsWorld::RefreshBody(int slot) {
  BodyRecord& b = _bodies[slot];
  b.queued = false;
  if (!b.owner || !b.dirty) return;
  b.dirty = false;
  Rigidbody* rb = b.rigidbody;
  if (!rb && b.colliders.empty()) {
    FreeBody(slot);
    return;
  }
  if (b.colliders.empty()) {
    // Only triggers (or nothing) on it: the world moves it by its velocity.
    if (b.body) {
      const b2Vec2 v = b.body->GetLinearVelocity();
      rb->_velocity.x = v.x;
      rb->_velocity.z = v.y;
      _world->DestroyBody(b.body);
      b.body = nullptr;
      rb->_b2Body = nullptr;
      b.resting = false;  // it keeps the Box2D body's velocity
    }
    return;
  }
  EnsureBody(slot);
  const b2BodyType type = !rb ? b2_staticBody : rb->_isKinematic ? b2_kinematicBody : b2_dynamicBody;
  const b2BodyType oldType = b.body->GetType();
  const b2Vec2 oldVelocity = b.body->GetLinearVelocity();
  if (oldType != type) b.body->SetType(type);
  b.body->SetFixedRotation(!rb || rb->_freezeRotation || type != b2_dynamicBody);
  b.body->SetLinearDamping(rb ? rb->_drag : 0.0f);
  b.body->SetAngularDamping(rb ? 0.05f : 0.0f);
  if (type == b2_dynamicBody) {
    b2MassData md;
    b.body->GetMassData(&md);
    if (md.mass > 0) md.I *= rb->_mass / md.mass;
    md.mass = rb->_mass;
    b.body->SetMassData(&md);
  }
  if (rb) {
    const bool takeStored = b.fresh || oldType == b2_staticBody;
    b.body->SetLinearVelocity(takeStored ? b2Vec2(rb->_velocity.x, rb->_velocity.z) : oldVelocity);
  }
  b.fresh = false;
  b.body->SetAwake(true);
  // Its type or its fixtures may have changed: so may whether they are the crowd's.
  for (int c : b.colliders) MarkCrowd(_colliders[c]);
}

void PhysicsWorld::MarkCrowd(const ColliderRecord& r) {
  for (int i = 0; i < r.fixtureCount; ++i) _solids->MarkCrowd(r.fixtures[i]);
}

void PhysicsWorld::Flush() {
  if (_adoptPending) Adopt();
  for (size_t i = 0; i < _dirtyColliders.size(); ++i) {
    const int slot = _dirtyColliders[i];
    ColliderRecord& r = _colliders[slot];
    r.queued = false;
    if (!r.dirty) continue;
    r.dirty = false;
    if (r.alive) {
      RebuildCollider(slot);
    } else {
      DetachFromBody(slot);
      RemoveTrigger(slot);
      _colliders[slot] = ColliderRecord{};  // id 0: free
      _triggerProbes[slot] = {};
      _freeColliders.push_back(slot);
    }
  }
  _dirtyColliders.clear();
  for (size_t i = 0; i < _dirtyBodies.size(); ++i) RefreshBody(_dirtyBodies[i]);
  _dirtyBodies.clear();
  if (_refilter) {
    _refilter = false;
    for (ColliderRecord& r : _colliders) {
      for (int i = 0; i < r.fixtureCount; ++i) r.fixtures[i]->Refilter();
      MarkCrowd(r);  // the crowd layers may have changed
      r.pose = 0;  // resting triggers look for partners again under the new matrix
    }
  }
}

void PhysicsWorld::DetectChanges() {
  // Solid colliders whose layer, parent, scale or place on a parent's body
  // changed; triggers are measured afresh every step, so only a new parent
  // (a new owner) matters for them. Many share a parent (a pool's root),
  // whose scale is worked out once for a run of them.
  const Transform* lastParent = nullptr;
  Vector3 parentScale(1);
  const size_t count = _colliders.size();
  for (size_t slot = 0; slot < count; ++slot) {
    // Ahead: a trigger's transform, or another collider's record (further)
    // and then its transform and object.
    if (slot + 2 * kProbeAhead < count && !_triggerProbes[slot + 2 * kProbeAhead].transform) {
      __builtin_prefetch(&_colliders[slot + 2 * kProbeAhead]);
    }
    if (slot + kProbeAhead < count) {
      if (const Transform* ahead = _triggerProbes[slot + kProbeAhead].transform) {
        __builtin_prefetch(ahead);
      } else {
        __builtin_prefetch(_colliders[slot + kProbeAhead].transform);
        __builtin_prefetch(_colliders[slot + kProbeAhead].object);
      }
    }
    const TriggerProbe& probe = _triggerProbes[slot];
    if (probe.transform && probe.transform->GetParent() == probe.parent) continue;
    ColliderRecord& r = _colliders[slot];
    if (!r.alive || r.dirty) continue;
    const Transform* t = r.transform;
    if (r.trigger) {
      if (t->GetParent() != r.parent) RebuildCollider(static_cast<int>(slot));
      continue;
    }
    const int layer = r.object->GetLayer();
    if (layer != r.layer) {
      r.layer = layer;
      for (int i = 0; i < r.fixtureCount; ++i) {
        b2Filter filter = r.fixtures[i]->GetFilterData();
        filter.groupIndex = static_cast<int16>(layer);
        r.fixtures[i]->SetFilterData(filter);  // refilters its contacts
      }
      MarkCrowd(r);
      _movedSolids.push_back(static_cast<int>(slot));
    }
    const Transform* parent = t->GetParent();
    bool changed = parent != r.parent;
    if (!changed) {
      // As Transform::GetLossyScale works it out.
      if (parent && parent != lastParent) {
        lastParent = parent;
        parentScale = parent->GetLossyScale();
      }
      changed = (parent ? parentScale * t->GetLocalScale() : t->GetLocalScale()) != r.scale;
    }
    if (!changed && !r.own && r.body >= 0) {
      Vector3 position;
      Quaternion rotation;
      RelativePose(t, _bodies[r.body].transform, position, rotation);
      changed = position != r.relPosition || rotation != r.relRotation;
    }
    if (changed) RebuildCollider(static_cast<int>(slot));
  }
}

void PhysicsWorld::UpdateHeights(const BodyRecord& b) {
  // Every caller has moved the body.
  const float y = b.syncedPosition.y;
  for (int c : b.colliders) {
    _movedSolids.push_back(c);
    ColliderRecord& r = _colliders[c];
    r.yMin = y + r.relYMin;
    r.yMax = y + r.relYMax;
  }
}

void PhysicsWorld::Teleport(BodyRecord& b, const Vector3& position, const Quaternion& rotation) {
  b.syncedPosition = position;
  b.syncedRotation = rotation;
  b.syncedAngle = BoxAngle(rotation);
  if (b.body) {
    b.body->SetTransform(Flat(position), b.syncedAngle);
    b.body->SetAwake(true);
  }
  UpdateHeights(b);
}

void PhysicsWorld::SyncBodies(float dt, bool gatherCrowd) {
  // input: the transforms as code left them
  // output: the Box2D bodies moved there; with gatherCrowd, the crowd's
  //   members handed to the crowd separation in the same pass
  _crowd->Clear();
  for (size_t i = 0; i < _bodies.size(); ++i) {
    PrefetchBody(_bodies, i + kPrefetchAhead);
    BodyRecord& b = _bodies[i];
    if (!b.owner || !b.body) continue;
    const Vector3 p = b.transform->GetPosition();
    const Quaternion q = b.transform->GetRotation();
    if (p.x != b.syncedPosition.x || p.z != b.syncedPosition.z || q != b.syncedRotation) {
      Teleport(b, p, q);  // code moved the transform since the last step
    } else if (p.y != b.syncedPosition.y) {
      b.syncedPosition.y = p.y;
      UpdateHeights(b);
    }
    Rigidbody* rb = b.rigidbody;
    if (rb && rb->_hasMove && dt > 0) {
      const b2Vec2 to = Flat(rb->_moveTarget) - Flat(p);
      b.body->SetLinearVelocity((1.0f / dt) * to);
    }
    if (gatherCrowd) GatherCrowdMember(static_cast<int>(i));
  }
}

void PhysicsWorld::GatherCrowdMember(int slot) {
  // A crowd member (the dynamic body of one circle on a crowd layer) goes to
  // the crowd separation with its placement and velocity as they are now.
  // What it reads of a body is a chain of records (its colliders, the
  // collider, its fixtures, the fixture, the shape, the body), each a wait on
  // memory: the bodies a few slots on are fetched ahead, a link further each
  // slot, following a link only where the test below would.
  auto collider = [this](size_t at) -> const ColliderRecord* {
    if (at >= _bodies.size()) return nullptr;
    const BodyRecord& b = _bodies[at];
    return b.owner && b.body && b.colliders.size() == 1 ? &_colliders[b.colliders[0]] : nullptr;
  };
  auto fixture = [&](size_t at) -> const b2Fixture* {
    const ColliderRecord* r = collider(at);
    return r && r->fixtureCount == 1 && r->alive ? r->fixtures[0] : nullptr;
  };
  if (slot + 10 < static_cast<int>(_bodies.size())) __builtin_prefetch(_bodies[slot + 10].colliders.data());
  if (const ColliderRecord* r = collider(slot + 8)) {
    __builtin_prefetch(r);
    __builtin_prefetch(&r->fixtures);
  }
  if (const ColliderRecord* r = collider(slot + 6)) __builtin_prefetch(r->fixtures.data());
  if (const b2Fixture* f = fixture(slot + 4)) {
    __builtin_prefetch(f);
    // all of the body, wherever its lines begin: its placement, fixtures, velocity and mass
    const char* body = reinterpret_cast<const char*>(_bodies[slot + 4].body);
    for (size_t at = 0; at < sizeof(b2Body) + 63; at += 64) __builtin_prefetch(body + at);
  }
  if (const b2Fixture* f = fixture(slot + 2)) __builtin_prefetch(f->GetShape());
  const BodyRecord& b = _bodies[slot];
  if (b.colliders.size() != 1) return;
  const ColliderRecord& r = _colliders[b.colliders[0]];
  if (r.fixtureCount != 1 || !r.alive || !_solids->IsCrowdMember(r.fixtures[0], r.layer)) return;
  const auto* circle = static_cast<const b2CircleShape*>(r.fixtures[0]->GetShape());
  const b2Vec2 p = b.body->GetWorldPoint(circle->m_p);
  const b2Vec2 v = b.body->GetLinearVelocity();
  const float mass = b.body->GetMass();
  _crowd->Add({Vector2(p.x, p.y), Vector2(v.x, v.y), circle->m_radius, mass > 0 ? 1.0f / mass : 0.0f, r.yMin,
               r.yMax, r.layer, slot});
}

void PhysicsWorld::PartCrowd(float dt) {
  // input: the crowd members that SyncBodies gathered, with the Box2D
  //   placements and velocities that code set
  // output: their velocities for this step, overlapping pairs pushed apart
  if (!_solids->CrowdLayers()) return;
  _crowd->Solve(dt, [this](int a, int b) { return _matrix.Collides(a, b); });
  const std::vector<CrowdSeparation::Member>& members = _crowd->Members();
  for (size_t k = 0; k < members.size(); ++k) {
    // The bodies a few members on, fetched ahead (the solve has pushed them
    // out of the cache).
    if (k + 8 < members.size()) {
      const char* ahead = reinterpret_cast<const char*>(_bodies[members[k + 8].tag].body);
      for (size_t at = 0; at < sizeof(b2Body) + 63; at += 64) __builtin_prefetch(ahead + at);
    }
    const CrowdSeparation::Member& m = members[k];
    b2Body* body = _bodies[m.tag].body;
    const b2Vec2 v = body->GetLinearVelocity();
    if (v.x != m.velocity.x || v.y != m.velocity.y) body->SetLinearVelocity(b2Vec2(m.velocity.x, m.velocity.y));
  }
}

void PhysicsWorld::WriteBack(float dt) {
  for (size_t i = 0; i < _bodies.size(); ++i) {
    PrefetchBody(_bodies, i + kPrefetchAhead);
    BodyRecord& b = _bodies[i];
    Rigidbody* rb = b.rigidbody;
    if (!b.owner || !rb) continue;
    if (!b.body) {
      // Carries only triggers: moves as told, nothing pushes it; one left
      // with no velocity and no move stays where it is (and code that moves
      // its transform moves it).
      if (b.resting) continue;
      const Vector3 p = b.transform->GetPosition();
      Vector3 next;
      if (rb->_hasMove) {
        next = rb->_moveTarget;
        rb->_hasMove = false;
      } else {
        if (rb->_drag > 0) rb->_velocity *= 1.0f / (1.0f + dt * rb->_drag);
        next = p + rb->_velocity * dt;
      }
      if (next != p) b.transform->SetPosition(next);
      b.syncedPosition = next;
      b.resting = rb->_velocity.x == 0 && rb->_velocity.y == 0 && rb->_velocity.z == 0;
      continue;
    }
    const b2Vec2 p = b.body->GetPosition();
    const float angle = b.body->GetAngle();
    const float y = rb->_hasMove ? rb->_moveTarget.y : b.syncedPosition.y + rb->_velocity.y * dt;
    const Vector3 position(p.x, y, p.y);
    const bool hasParent = b.transform->GetParent() != nullptr;
    if (position != b.syncedPosition) {
      b.transform->SetPosition(position);
      // Read back through the parent chain so that the next step does not
      // mistake rounding for a move by code.
      b.syncedPosition = hasParent ? b.transform->GetPosition() : position;
    }
    if (angle != b.syncedAngle && !b.body->IsFixedRotation()) {
      const Quaternion turn = glm::angleAxis(-(angle - b.syncedAngle), Vector3(0, 1, 0));
      b.transform->SetRotation(turn * b.syncedRotation);
      b.syncedRotation = hasParent ? b.transform->GetRotation() : turn * b.syncedRotation;
      b.syncedAngle = angle;
    }
    if (rb->_hasMove) {
      rb->_hasMove = false;
      b.body->SetLinearVelocity(b2Vec2(rb->_velocity.x, rb->_velocity.z));
    }
    UpdateHeights(b);
  }
}

// --- stepping ---------------------------------------------------------------------

void PhysicsWorld::MeasureTriggers() {
  // A trigger whose placement and layer are those it was last measured at
  // is still: its shape stands, and it is not measured or queried again.
  ParentFingerprints parents;
  for (size_t i = 0; i < _triggers.size(); ++i) {
    PrefetchCollider(_colliders, i, _triggers.size(), [this](size_t k) { return _triggers[k]; });
    const int slot = _triggers[i];
    ColliderRecord& r = _colliders[slot];
    if (!r.alive) continue;
    const uint64_t pose = PoseFingerprint(r.transform, parents);
    if (pose == r.pose && r.object->GetLayer() == r.layer) {
      r.still = true;
      continue;
    }
    r.still = false;
    r.pose = pose;
    UpdateTriggerShape(r);
  }
}

void PhysicsWorld::FixedStep() { Step(Time::FixedDeltaTime()); }

void PhysicsWorld::Step(float dt) {
  if (_stepping) {
    Log::Error("PhysicsWorld::Step was called from inside a physics step or its trigger callbacks; "
               "move the call to FixedUpdate or Update");
    return;
  }
  if (dt <= 0) return;
  _stepping = true;
  Flush();
  DetectChanges();
  Flush();
  SyncBodies(dt, _solids->CrowdLayers() != 0);
  PartCrowd(dt);
  _world->Step(dt, _velocityIterations, _positionIterations);
  WriteBack(dt);
  MeasureTriggers();
  _contacts->Update(*_world, _triggers, _movedSolids);
  _movedSolids.clear();
  _looseTriggers.clear();  // the grids have them all now
  _contacts->Deliver();
  _stepping = false;
}

void PhysicsWorld::SyncTransforms() {
  Flush();
  DetectChanges();
  Flush();
  SyncBodies(0, false);
  for (int slot : _triggers) {
    UpdateTriggerShape(_colliders[slot]);
    _colliders[slot].pose = 0;  // the next step measures it again
  }
  _contacts->BuildGrid(_triggers);
  _looseTriggers.clear();
}

int PhysicsWorld::TriggerPairCount() const { return _contacts->PairCount(); }

int PhysicsWorld::SolidContactCount() const { return _world->GetContactCount(); }

// --- settings ---------------------------------------------------------------------

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  _matrix.Set(layerA, layerB, !ignore);
  _refilter = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
  return !_matrix.Collides(layerA, layerB);
}

void PhysicsWorld::SetCrowdLayers(uint32_t mask) {
  if (mask == _solids->CrowdLayers()) return;
  _solids->SetCrowdLayers(mask);
  _refilter = true;
}

uint32_t PhysicsWorld::CrowdLayers() const { return _solids->CrowdLayers(); }

int PhysicsWorld::CrowdPairCount() const { return _crowd->PairCount(); }

void PhysicsWorld::ApplySettings(const PhysicsSettings& settings) {
  _matrix = settings.Matrix();
  _solids->SetCrowdLayers(settings.CrowdLayers());
  SetIterations(settings.VelocityIterations(), settings.PositionIterations());
  _refilter = true;
}

void PhysicsWorld::SetIterations(int velocityIterations, int positionIterations) {
  _velocityIterations = std::clamp(velocityIterations, 1, 50);
  _positionIterations = std::clamp(positionIterations, 1, 50);
}

// --- queries ----------------------------------------------------------------------

int PhysicsWorld::OverlapSphere(const Vector3& point, float radius, std::vector<Collider*>& results,
                                uint32_t layerMask) {
  Flush();
  return _queries->OverlapSphere(point, radius, results, layerMask);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& point, float radius, uint32_t layerMask) {
  std::vector<Collider*> results;
  OverlapSphere(point, radius, results, layerMask);
  return results;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, uint32_t layerMask) {
  Flush();
  return _queries->RaycastAll(origin, direction, maxDistance, layerMask);
}

}  // namespace engine
