#include "engine/physics/SolidContacts.h"

#include <cassert>

namespace engine {

bool SolidContacts::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  const int sa = SlotOf(a);
  const int sb = SlotOf(b);
  if (sa < 0 || sb < 0) return false;
  // Two crowd members never meet here, whatever else holds: told apart by
  // their fixtures' marks alone, before the records are looked up.
  assert(MarkedCrowd(a) == (_crowdLayers && IsCrowdMember(a, LayerOf(a))));
  assert(MarkedCrowd(b) == (_crowdLayers && IsCrowdMember(b, LayerOf(b))));
  if (MarkedCrowd(a) && MarkedCrowd(b)) return false;
  const ColliderRecord& ra = _records[sa];
  const ColliderRecord& rb = _records[sb];
  if (!ra.alive || !rb.alive || !_matrix.Collides(ra.layer, rb.layer)) return false;
  return true;
}

void SolidContacts::PreSolve(b2Contact* contact, const b2Manifold*) {
  const int sa = SlotOf(contact->GetFixtureA());
  const int sb = SlotOf(contact->GetFixtureB());
  if (sa < 0 || sb < 0) return;
  if (!HeightsOverlap(_records[sa], _records[sb])) contact->SetEnabled(false);
}

}  // namespace engine
