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
//
// Resting triggers cost nothing: a trigger the world found still (not
// moved since the step before, ColliderRecord::still) waits in a resting
// grid, rebuilt only when enough have come or gone, and asks nothing
// itself. Moving triggers look into it, and so do the solids that moved
// this step (on layers that meet a resting one); a touching pair whose two
// sides both stood still goes on touching without a test. Only a side whose
// object listens to OnTriggerStay (the hero) is sent the stay calls (one
// that starts to listen during a step's callbacks hears from the next step
// on), and the enter and exit calls reach only objects that listen to them.

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/PairIndex.h"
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
  // movedSolids: the solid collider slots that moved or were made since the
  // last update (repeats allowed).
  void Update(b2World& world, const std::vector<int>& triggers, const std::vector<int>& movedSolids);
  // The collider leaves the resting grid (it is going away or changing kind).
  void Forget(int slot);
  // Rebuilds the grid from the triggers' current shapes (Update does this too).
  void BuildGrid(const std::vector<int>& triggers);
  // Makes the callbacks of the last Update. They may change anything
  // (deactivate, destroy, query the world).
  void Deliver();

  // The grids of the last Update, for queries: the moving triggers', and
  // the resting ones' (which may still list triggers that have moved since;
  // their records tell).
  const TriggerGrid& Grid() const { return _grid; }
  const TriggerGrid& RestingGrid() const { return _resting; }
  int RestingCount() const { return _restingAlive; }
  int PairCount() const { return static_cast<int>(_pairs.size()); }

 private:
  struct Pair {
    uint32_t id[2];
    int slot[2];
    Ref<Collider> collider[2];
    uint32_t seen = 0;  // the last Update that found it touching
    bool entered[2] = {false, false};
    // The trigger callbacks that a component of the side's object overrides
    // (GameObject::TriggerListeners): a call that none overrides would do
    // nothing, and is not made.
    uint8_t listens[2] = {kCallTriggers, kCallTriggers};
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
  static constexpr size_t kRecordsAhead = 8;
  void PrefetchRecord(int slot) const;
  bool MayMeet(const ColliderRecord& a, const ColliderRecord& b) const;
  void Touch(int slotA, int slotB);
  bool Still(int slot, uint32_t id) const;
  void UpdateResting(const std::vector<int>& triggers);
  void RebuildResting();
  template <class Visit>
  void QueryResting(const Vector2& min, const Vector2& max, Visit&& visit);
  void Collect();
  void ListenersOf(Pair& p) const;
  void RefreshListeners();
  uint8_t Listens(Pair& p, int side);
  void Send(Pair& p, PendingEvent e);
  void RemovePair(size_t index);

  std::vector<ColliderRecord>& _records;
  const LayerCollisionMatrix& _matrix;
  TriggerGrid _grid;
  std::vector<Pair> _pairs;
  PairIndex _index;  // pair key -> slot in _pairs
  std::vector<PendingEvent> _events;
  std::vector<uint32_t> _stamp;  // per grid item: the visit that last tested it
  TriggerGrid _resting;          // the resting triggers
  std::vector<uint8_t> _restDead;   // per resting item: its trigger has moved or gone
  std::vector<uint32_t> _restStamp; // per resting item: the visit that last tested it
  std::vector<int> _moving;         // this update's moving triggers (and still ones not resting yet)
  std::vector<int> _pending;        // still, waiting for the next rebuild of the resting grid
  int _restingAlive = 0;
  int _restingDead = 0;
  int _sinceRebuild = 0;
  uint32_t _restVisit = 0;
  uint32_t _restingLayers = 0;      // the layers in the resting grid, one bit each
  struct MovedSolid {
    int slot;
    int layer;
  };
  std::vector<MovedSolid> _movedUnique;  // this update's moved solids (alive), each once
  uint32_t _visit = 0;           // one per trigger looked at, counting on across updates
  uint32_t _update = 0;
  uint64_t _listenerAdds = 0;  // GameObject::TriggerListenerAdds when the pairs last looked
};

}  // namespace engine
