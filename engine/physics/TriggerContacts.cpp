#include "engine/physics/TriggerContacts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {

// Fixtures carry their collider's slot + 1 (0 would be "none").
int SlotOf(b2Fixture* f) { return static_cast<int>(f->GetUserData().pointer) - 1; }

}  // namespace

bool TriggerContacts::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  const int sa = SlotOf(a);
  const int sb = SlotOf(b);
  if (sa < 0 || sb < 0) return false;
  const ColliderRecord& ra = _records[sa];
  const ColliderRecord& rb = _records[sb];
  if (!ra.alive || !rb.alive) return false;
  return _matrix.Collides(ra.layer, rb.layer);
}

void TriggerContacts::BeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  if (!fa->IsSensor() && !fb->IsSensor()) return;  // solid pairs only block
  const int sa = SlotOf(fa);
  const int sb = SlotOf(fb);
  if (sa < 0 || sb < 0) return;
  const ColliderRecord& ra = _records[sa];
  const ColliderRecord& rb = _records[sb];
  if (!ra.alive || !rb.alive) return;
  const uint64_t key = Key(ra.id, rb.id);
  auto it = _index.find(key);
  if (it != _index.end()) {
    _pairs[it->second].contacts += 1;
    return;
  }
  Pair p;
  p.id[0] = ra.id;
  p.id[1] = rb.id;
  p.slot[0] = sa;
  p.slot[1] = sb;
  p.collider[0] = ra.collider;
  p.collider[1] = rb.collider;
  p.contacts = 1;
  _index.emplace(key, static_cast<uint32_t>(_pairs.size()));
  _pairs.push_back(std::move(p));
}

void TriggerContacts::EndContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  if (!fa->IsSensor() && !fb->IsSensor()) return;
  const int sa = SlotOf(fa);
  const int sb = SlotOf(fb);
  if (sa < 0 || sb < 0) return;
  // Records keep their id until their fixtures are gone, so this finds the
  // pair even while a collider is being removed.
  auto it = _index.find(Key(_records[sa].id, _records[sb].id));
  if (it == _index.end()) return;
  Pair& p = _pairs[it->second];
  if (p.contacts > 0) p.contacts -= 1;
}

void TriggerContacts::PreSolve(b2Contact* contact, const b2Manifold*) {
  // Solid shapes at different heights pass each other (a body standing on
  // the ground box is not pushed out of it).
  const int sa = SlotOf(contact->GetFixtureA());
  const int sb = SlotOf(contact->GetFixtureB());
  if (sa < 0 || sb < 0) return;
  if (!HeightsOverlap(_records[sa], _records[sb])) contact->SetEnabled(false);
}

bool TriggerContacts::Alive(const Pair& p, int side) const {
  const ColliderRecord& r = _records[p.slot[side]];
  return r.id == p.id[side] && r.alive;
}

void TriggerContacts::RemovePair(size_t index) {
  _index.erase(Key(_pairs[index].id[0], _pairs[index].id[1]));
  if (index + 1 != _pairs.size()) {
    _pairs[index] = std::move(_pairs.back());
    _index[Key(_pairs[index].id[0], _pairs[index].id[1])] = static_cast<uint32_t>(index);
  }
  _pairs.pop_back();
}

void TriggerContacts::Collect() {
  // input: the pairs with their Box2D contact counts after a step
  // in/out state: which side of each pair has been told of the contact
  // output: _events, in pair order; finished pairs are dropped
  _events.clear();
  for (size_t i = 0; i < _pairs.size();) {
    Pair& p = _pairs[i];
    const bool alive0 = Alive(p, 0);
    const bool alive1 = Alive(p, 1);
    const bool touching =
        p.contacts > 0 && alive0 && alive1 && HeightsOverlap(_records[p.slot[0]], _records[p.slot[1]]);
    const auto pair = static_cast<uint32_t>(i);
    if (touching) {
      for (uint8_t s = 0; s < 2; ++s) {
        if (!p.entered[s]) _events.push_back({pair, Kind::Enter, s});
      }
      _events.push_back({pair, Kind::Stay, 0});
      _events.push_back({pair, Kind::Stay, 1});
    } else {
      bool told = false;
      for (uint8_t s = 0; s < 2; ++s) {
        if (p.entered[s]) {
          _events.push_back({pair, Kind::Exit, s});
          told = true;
        }
      }
      if (!told && p.contacts == 0) {
        RemovePair(i);
        continue;  // the pair moved into slot i is looked at next
      }
    }
    ++i;
  }
}

namespace {

// Calls one trigger callback on every enabled component of the object, for
// as long as the object stays active and the other collider exists.
template <class Call>
void CallComponents(GameObject* go, const Ref<Collider>& other, Call&& call) {
  if (!go->IsActiveInHierarchy()) return;
  const auto& comps = go->Components();
  for (size_t i = 0; i < comps.size(); ++i) {  // callbacks may add or remove components
    Component* c = comps[i].get();
    if (!c->IsEnabled()) continue;
    Collider* o = other.Get();
    if (!o) return;
    call(c, *o);
    if (!go->IsActiveInHierarchy()) return;
  }
}

}  // namespace

void TriggerContacts::Send(Pair& pair, PendingEvent e) {
  const int s = e.side;
  const int o = 1 - s;
  switch (e.kind) {
    case Kind::Enter: {
      if (pair.entered[s] || !Alive(pair, s) || !Alive(pair, o)) return;
      Collider* self = pair.collider[s].Get();
      if (!self || !pair.collider[o]) return;
      pair.entered[s] = true;
      const Ref<Collider> other = pair.collider[o];
      CallComponents(self->GetGameObject(), other, [](Component* c, Collider& x) { c->OnTriggerEnter(x); });
      break;
    }
    case Kind::Stay: {
      if (!pair.entered[s] || !Alive(pair, s) || !Alive(pair, o)) return;
      Collider* self = pair.collider[s].Get();
      if (!self) return;
      const Ref<Collider> other = pair.collider[o];
      CallComponents(self->GetGameObject(), other, [](Component* c, Collider& x) { c->OnTriggerStay(x); });
      break;
    }
    case Kind::Exit: {
      if (!pair.entered[s]) return;
      pair.entered[s] = false;
      if (!Alive(pair, s)) return;  // its own life has ended: only the partner hears of it
      Collider* self = pair.collider[s].Get();
      if (!self) return;
      const Ref<Collider> other = pair.collider[o];
      CallComponents(self->GetGameObject(), other, [](Component* c, Collider& x) { c->OnTriggerExit(x); });
      break;
    }
  }
  ++_lastEventCount;
}

void TriggerContacts::Deliver() {
  Collect();
  _lastEventCount = 0;
  // Pairs are neither added nor removed until the next Collect (Box2D only
  // creates contacts inside a step), so the indices stay valid while
  // callbacks run; the records may grow, so they are looked up every time.
  for (size_t k = 0; k < _events.size(); ++k) {
    const PendingEvent e = _events[k];
    if (e.pair >= _pairs.size()) continue;
    Send(_pairs[e.pair], e);
  }
}

}  // namespace engine
