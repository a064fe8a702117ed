#pragma once
// The trigger contacts of the physics world: it listens to Box2D while the
// world steps (counting touching Box2D contacts per pair of colliders, never
// calling game code), filters pairs by the layer matrix, switches off solid
// contacts whose height ranges miss, and after the step turns the pairs into
// enter, stay and exit callbacks for the components of both objects.
//
// A pair involves at least one trigger. It touches in a step when Box2D
// reports a touching contact, both colliders are in the same registration
// (life) as when the pair began and their height ranges overlap. Each side
// of a pair gets OnTriggerEnter once, then OnTriggerStay on every step while
// touching (the first step included), then OnTriggerExit once; a side whose
// collider has left (disabled, deactivated) gets no exit itself, its partner
// does. A collider that is destroyed outright cannot be named any more, so
// its partners get no exit for it.

#include <box2d/box2d.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/PhysicsRecords.h"

namespace engine {

class Collider;

class TriggerContacts final : public b2ContactListener, public b2ContactFilter {
 public:
  TriggerContacts(std::vector<ColliderRecord>& records, const LayerCollisionMatrix& matrix)
      : _records(records), _matrix(matrix) {}

  // b2ContactFilter
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  // b2ContactListener
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

  // After a step: works out this step's callbacks, then makes them. Callbacks
  // may change anything (deactivate, destroy, query the world).
  void Deliver();

  int PairCount() const { return static_cast<int>(_pairs.size()); }
  // Callbacks made by the last Deliver.
  int LastEventCount() const { return _lastEventCount; }

 private:
  struct Pair {
    uint32_t id[2];
    int slot[2];
    Ref<Collider> collider[2];
    int contacts = 0;  // touching Box2D contacts between the two
    bool entered[2] = {false, false};
  };
  enum class Kind : uint8_t { Enter, Stay, Exit };
  struct PendingEvent {
    uint32_t pair;
    Kind kind;
    uint8_t side;
  };

  static uint64_t Key(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
  }
  bool Alive(const Pair& p, int side) const;
  void Collect();
  void Send(Pair& p, PendingEvent e);
  void RemovePair(size_t index);

  std::vector<ColliderRecord>& _records;
  const LayerCollisionMatrix& _matrix;
  std::vector<Pair> _pairs;
  std::unordered_map<uint64_t, uint32_t> _index;  // pair key -> slot in _pairs
  std::vector<PendingEvent> _events;
  int _lastEventCount = 0;
};

}  // namespace engine
