#include "engine/physics/SolidContacts.h"

namespace engine {

bool SolidContacts::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  const int sa = SlotOf(a);
  const int sb = SlotOf(b);
  if (sa < 0 || sb < 0) return false;
  const ColliderRecord& ra = _records[sa];
  const ColliderRecord& rb = _records[sb];
  if (!ra.alive || !rb.alive || !_matrix.Collides(ra.layer, rb.layer)) return false;
  return !(_crowdLayers && IsCrowdMember(a, ra.layer) && IsCrowdMember(b, rb.layer));
}

void SolidContacts::PreSolve(b2Contact* contact, const b2Manifold*) {
  const int sa = SlotOf(contact->GetFixtureA());
  const int sb = SlotOf(contact->GetFixtureB());
  if (sa < 0 || sb < 0) return;
  if (!HeightsOverlap(_records[sa], _records[sb])) contact->SetEnabled(false);
}

}  // namespace engine
