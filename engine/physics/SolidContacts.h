#pragma once
// What Box2D asks about the solid colliders while it steps: whether two
// fixtures may meet at all (the layer collision matrix) and, for a contact
// about to push two bodies apart, whether their height ranges overlap (a
// body standing on the ground box is not pushed out of it). Two crowd
// members never meet here: the crowd separation parts them. Never calls
// game code.

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/PhysicsRecords.h"

namespace engine {

class SolidContacts final : public b2ContactListener, public b2ContactFilter {
 public:
  SolidContacts(const std::vector<ColliderRecord>& records, const LayerCollisionMatrix& matrix)
      : _records(records), _matrix(matrix) {}

  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

  // Layers (one bit each) whose crowd members part by the world's crowd
  // separation instead of Box2D contacts.
  void SetCrowdLayers(uint32_t mask) { _crowdLayers = mask; }
  uint32_t CrowdLayers() const { return _crowdLayers; }
  // The layer of a solid fixture, which carries it in its filter data (as
  // its group: Box2D's own filtering is not used), so that the broad phase's
  // many questions about crowd pairs need not read the collider records.
  static int LayerOf(const b2Fixture* f) { return f->GetFilterData().groupIndex; }
  // A crowd member: the one fixture, a circle, of a dynamic body on a crowd layer.
  bool IsCrowdMember(const b2Fixture* f, int layer) const {
    const b2Body* body = f->GetBody();
    return ((_crowdLayers >> (static_cast<unsigned>(layer) & 31u)) & 1u) != 0 &&
           f->GetType() == b2Shape::e_circle && body->GetType() == b2_dynamicBody &&
           body->GetFixtureList() == f && f->GetNext() == nullptr;
  }
  void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

  // Fixtures carry their collider's slot + 1 (0 would be "none") and, in
  // kCrowdMark, whether they are a crowd member, kept by the world (MarkCrowd
  // whenever a fixture's layer, its body's type or fixtures, or the crowd
  // layers change), so that the broad phase's many questions about pairs in
  // the packed crowd are answered from the two fixtures alone.
  static constexpr uintptr_t kCrowdMark = uintptr_t(1) << 30;
  static int SlotOf(b2Fixture* f) { return static_cast<int>(f->GetUserData().pointer & (kCrowdMark - 1)) - 1; }
  static bool MarkedCrowd(b2Fixture* f) { return (f->GetUserData().pointer & kCrowdMark) != 0; }
  void MarkCrowd(b2Fixture* f) const {
    uintptr_t& data = f->GetUserData().pointer;
    data = IsCrowdMember(f, LayerOf(f)) ? data | kCrowdMark : data & ~kCrowdMark;
  }

 private:
  const std::vector<ColliderRecord>& _records;
  const LayerCollisionMatrix& _matrix;
  uint32_t _crowdLayers = 0;
};

}  // namespace engine
