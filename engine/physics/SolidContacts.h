#pragma once
// What Box2D asks about the solid colliders while it steps: whether two
// fixtures may meet at all (the layer collision matrix) and, for a contact
// about to push two bodies apart, whether their height ranges overlap (a
// body standing on the ground box is not pushed out of it). Never calls game
// code.

#include <box2d/box2d.h>

#include <vector>

#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/PhysicsRecords.h"

namespace engine {

class SolidContacts final : public b2ContactListener, public b2ContactFilter {
 public:
  SolidContacts(const std::vector<ColliderRecord>& records, const LayerCollisionMatrix& matrix)
      : _records(records), _matrix(matrix) {}

  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

  // Fixtures carry their collider's slot + 1 (0 would be "none").
  static int SlotOf(b2Fixture* f) { return static_cast<int>(f->GetUserData().pointer) - 1; }

 private:
  const std::vector<ColliderRecord>& _records;
  const LayerCollisionMatrix& _matrix;
};

}  // namespace engine
