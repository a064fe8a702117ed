#pragma once
// The trigger contacts of the physics world, worked out after each step
// from where everything now is: every trigger against the other triggers
// (through a spatial grid) and against the solid colliders (through Box2D's
// tree), filtered by the layer matrix and the height ranges; colliders
// carried by the same body never meet. Box2D's own sensors are not used:
// they would make every moving trigger a Box2D body, whose step costs more
// than the whole test here, and Box2D would not let two non-dynamic bodies
// meet at all.
//
// Each side of a touching pair gets OnTriggerEnter once, then OnTriggerStay
// on every step while touching (the first step included), then
// OnTriggerExit once. A pair belongs to one registration (life) of each
// collider: a collider that leaves (disabled, deactivated) ends its pairs,
// and only its partners get the exit; on its return it starts new pairs with
// a new enter. A collider that is destroyed outright cannot be named any
// more, so its partners get no exit for it.

#include <box2d/box2d.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/TriggerGrid.h"

namespace engine {

class Collider;

class TriggerContacts {
 public:
  TriggerContacts(std::vector<ColliderRecord>& records, const LayerCollisionMatrix& matrix)
      : _records(records), _matrix(matrix) {}

  // Finds this step's touching pairs among the given triggers (whose shapes
  // are up to date) and the solid fixtures of the world.
  void Update(b2World& world, const std::vector<int>& triggers);
  // Rebuilds the grid from the triggers' current shapes (Update does this too).
  void BuildGrid(const std::vector<int>& triggers);
  // Makes the callbacks of the last Update. They may change anything
  // (deactivate, destroy, query the world).
  void Deliver();

  // The grid of the last Update, for queries.
  const TriggerGrid& Grid() const { return _grid; }
  int PairCount() const { return static_cast<int>(_pairs.size()); }

 private:
  struct Pair {
    uint32_t id[2];
    int slot[2];
    Ref<Collider> collider[2];
    uint32_t seen = 0;  // the last Update that found it touching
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
  bool MayMeet(const ColliderRecord& a, const ColliderRecord& b) const;
  void Touch(int slotA, int slotB);
  void Collect();
  void Send(Pair& p, PendingEvent e);
  void RemovePair(size_t index);

  std::vector<ColliderRecord>& _records;
  const LayerCollisionMatrix& _matrix;
  TriggerGrid _grid;
  std::vector<Pair> _pairs;
  std::unordered_map<uint64_t, uint32_t> _index;  // pair key -> slot in _pairs
  std::vector<PendingEvent> _events;
  std::vector<uint32_t> _stamp;  // per grid item: the visit that last tested it
  uint32_t _visit = 0;           // one per trigger looked at, counting on across updates
  uint32_t _update = 0;
};

}  // namespace engine
