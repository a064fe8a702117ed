#include "engine/physics/TriggerContacts.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/LookAhead.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ShapeOverlap.h"
#include "engine/physics/SolidContacts.h"

namespace engine {

namespace {

// Box2D's tree: the solid fixtures whose boxes meet a trigger's box, in the
// order b2World::QueryAABB gives them (the same walk of the same tree), but
// walked here, so that the test of each fixture is not two calls through the
// library and a virtual one. The tree holds boxes grown by a margin (and by
// the motion); a fixture whose own box (the proxy's, around its shape where
// the last step or teleport left it) is farther than kNear from the trigger's
// cannot touch it and is passed over before the fixture is read.
constexpr float kNear = 0.05f;  // more than the shapes' skins (polygon radius, smallest sizes)

template <class Hit>
void QueryFixtures(const b2World& world, const b2AABB& box, Hit& hit) {
  const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
  struct Visit {
    const b2BroadPhase* broadPhase;
    Hit* hit;
    b2AABB near;
    bool QueryCallback(int32 proxyId) {
      const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
      if (b2TestOverlap(proxy->aabb, near)) (*hit)(proxy->fixture);
      return true;
    }
  } visit{&broadPhase, &hit, box};
  visit.near.lowerBound -= b2Vec2(kNear, kNear);
  visit.near.upperBound += b2Vec2(kNear, kNear);
  broadPhase.Query(&visit, box);
}

}  // namespace

HF_LOOK_AHEAD void TriggerContacts::PrefetchRecord(int slot) const {
  // The passes over many records (every trigger, every moved solid) read one
  // line of each: asked for some way ahead, they are there when needed.
  if (slot >= 0 && slot < static_cast<int>(_records.size())) __builtin_prefetch(&_records[slot]);
}

bool TriggerContacts::MayMeet(const ColliderRecord& a, const ColliderRecord& b) const {
  // Shapes carried by one body never meet (the hero's trigger and its solid
  // capsule, its magnet); then the layer matrix and the heights.
  return a.ownerId != b.ownerId && _matrix.Collides(a.layer, b.layer) && HeightsOverlap(a, b);
}

void TriggerContacts::BuildGrid(const std::vector<int>& triggers) {
  _grid.Clear();
  for (int slot : triggers) {
    const ColliderRecord& r = _records[slot];
    if (r.alive) _grid.Add({slot, r.boxMin, r.boxMax, r.yMin, r.yMax, r.ownerId, r.layer});
  }
  _grid.Build();
}

void TriggerContacts::Forget(int slot) {
  ColliderRecord& r = _records[slot];
  if (r.restItem < 0) return;
  _restDead[r.restItem] = 1;
  r.restItem = -1;
  --_restingAlive;
  ++_restingDead;
}

bool TriggerContacts::Still(int slot, uint32_t id) const {
  const ColliderRecord& r = _records[slot];
  if (r.id != id || !r.alive) return false;
  return r.trigger ? r.still : r.movedUpdate != _update;
}

void TriggerContacts::RebuildResting() {
  // input: the resting items still alive, the pending triggers
  // output: a fresh resting grid of them all; each record knows its item
  std::vector<int>& slots = _pending;  // the pending ones, then the ones kept
  for (size_t i = 0; i < _resting.Items().size(); ++i) {
    if (!_restDead[i]) slots.push_back(_resting.Items()[i].slot);
  }
  _resting.Clear();
  for (int slot : slots) {
    ColliderRecord& r = _records[slot];
    r.restItem = _resting.Count();
    _resting.Add({slot, r.boxMin, r.boxMax, r.yMin, r.yMax, r.ownerId, r.layer});
  }
  _resting.Build();
  _restingLayers = 0;
  for (const TriggerGrid::Item& item : _resting.Items()) _restingLayers |= 1u << (static_cast<unsigned>(item.layer) & 31u);
  _restDead.assign(slots.size(), 0);
  _restStamp.assign(slots.size(), 0);
  _restingAlive = static_cast<int>(slots.size());
  _restingDead = 0;
  _sinceRebuild = 0;
  slots.clear();
}

void TriggerContacts::UpdateResting(const std::vector<int>& triggers) {
  // input: the triggers, each marked still or not by the world
  // in/out state: the resting grid
  // output: _moving, the triggers that ask for their partners this update
  _moving.clear();
  _pending.clear();
  for (size_t i = 0; i < triggers.size(); ++i) {
    if (i + kRecordsAhead < triggers.size()) PrefetchRecord(triggers[i + kRecordsAhead]);
    const int slot = triggers[i];
    const ColliderRecord& r = _records[slot];
    if (!r.alive) continue;
    if (!r.still) {
      Forget(slot);
      _moving.push_back(slot);
    } else if (r.restItem < 0) {
      _pending.push_back(slot);
    }
  }
  ++_sinceRebuild;
  const int churn = static_cast<int>(_pending.size()) + _restingDead;
  // Rebuilt when enough have come or gone, or now and then for the few.
  if (churn > 0 && (churn >= std::max(16, _restingAlive / 8) || _sinceRebuild >= 50)) {
    RebuildResting();
  } else {
    // Still, but not in the grid yet: they ask as the moving ones do.
    _moving.insert(_moving.end(), _pending.begin(), _pending.end());
  }
}

template <class Visit>
void TriggerContacts::QueryResting(const Vector2& min, const Vector2& max, Visit&& visit) {
  if (_restingAlive == 0) return;
  if (++_restVisit == 0) {
    std::fill(_restStamp.begin(), _restStamp.end(), 0);
    _restVisit = 1;
  }
  const uint32_t stamp = _restVisit;
  const std::vector<TriggerGrid::Item>& items = _resting.Items();
  _resting.Query(min, max, [&](int i) {
    if (_restDead[i] || _restStamp[i] == stamp) return;
    _restStamp[i] = stamp;
    const TriggerGrid::Item& b = items[i];
    if (min.x > b.max.x || b.min.x > max.x || min.y > b.max.y || b.min.y > max.y) return;
    visit(b);
  });
}

void TriggerContacts::Update(b2World& world, const std::vector<int>& triggers, const std::vector<int>& movedSolids) {
  // input: the triggers' shapes (measured again where they moved), which
  //   solids moved, the solid fixtures in Box2D
  // in/out state: the pairs, each marked with the last update that saw it
  //   touch; the resting grid
  const uint32_t previous = _update;
  if (++_update == 0) _update = 1;
  _movedUnique.clear();
  const int recordCount = static_cast<int>(_records.size());
  for (size_t i = 0; i < movedSolids.size(); ++i) {
    if (i + kRecordsAhead < movedSolids.size()) PrefetchRecord(movedSolids[i + kRecordsAhead]);
    const int slot = movedSolids[i];
    if (slot < 0 || slot >= recordCount) continue;
    ColliderRecord& r = _records[slot];
    if (r.movedUpdate == _update) continue;
    r.movedUpdate = _update;
    if (r.alive && !r.trigger) _movedUnique.push_back({slot, r.layer});
  }
  // Pairs whose two sides stood still since the last update still touch.
  for (Pair& p : _pairs) {
    if (p.seen == previous && Still(p.slot[0], p.id[0]) && Still(p.slot[1], p.id[1])) p.seen = _update;
  }
  UpdateResting(triggers);

  BuildGrid(_moving);
  const std::vector<TriggerGrid::Item>& items = _grid.Items();
  if (_stamp.size() < items.size()) _stamp.resize(items.size(), 0);
  // A trigger looks only where something on a layer it meets can be: the
  // arrows meet neither each other nor the crystals, so they ask only Box2D.
  uint32_t movingLayers = 0;
  for (const TriggerGrid::Item& item : items) movingLayers |= 1u << (static_cast<unsigned>(item.layer) & 31u);

  for (size_t ia = 0; ia < items.size(); ++ia) {
    const TriggerGrid::Item& a = items[ia];
    const uint32_t meets = _matrix.Row(a.layer);
    if (++_visit == 0) {  // the stamps wrapped around: start them afresh
      std::fill(_stamp.begin(), _stamp.end(), 0);
      _visit = 1;
    }
    const uint32_t visit = _visit;
    // Each pair of triggers once, from the one earlier in the table; the
    // cheap tests run on the table, the shapes come from the records.
    auto test = [&](const TriggerGrid::Item& b) {
      if (a.ownerId == b.ownerId || !_matrix.Collides(a.layer, b.layer)) return;
      if (!(a.yMin < b.yMax && b.yMin < a.yMax)) return;
      if (ShapeOverlap::Shapes(_records[a.slot].shape, _records[b.slot].shape)) Touch(a.slot, b.slot);
    };
    if (meets & movingLayers) {
      _grid.Query(a.min, a.max, [&](int ib) {
        if (ib <= static_cast<int>(ia) || _stamp[ib] == visit) return;
        _stamp[ib] = visit;
        const TriggerGrid::Item& b = items[ib];
        if (a.min.x > b.max.x || b.min.x > a.max.x || a.min.y > b.max.y || b.min.y > a.max.y) return;
        test(b);
      });
    }
    if (meets & _restingLayers) QueryResting(a.min, a.max, test);
    const ColliderRecord& ra = _records[a.slot];
    auto hit = [&](b2Fixture* f) {
      const int j = SolidContacts::SlotOf(f);
      // The fixture carries its layer: the ground tiles under every trigger
      // are turned away without a look at their records.
      if (j < 0 || !((meets >> (static_cast<unsigned>(SolidContacts::LayerOf(f)) & 31u)) & 1u)) return;
      const ColliderRecord& rb = _records[j];
      if (!rb.alive || !MayMeet(ra, rb)) return;
      if (ShapeOverlap::ShapeAndFixture(ra.shape, f)) Touch(a.slot, j);
    };
    b2AABB box;
    box.lowerBound.Set(a.min.x, a.min.y);
    box.upperBound.Set(a.max.x, a.max.y);
    QueryFixtures(world, box, hit);
  }

  // Solids that moved look for the resting triggers, on the layers that meet them.
  if (_restingAlive == 0) return;
  uint32_t meets = 0;
  for (int layer = 0; layer < LayerCollisionMatrix::kLayers; ++layer) {
    if ((_restingLayers >> layer) & 1u) meets |= _matrix.Row(layer);
  }
  for (const MovedSolid& moved : _movedUnique) {
    // By the layer noted above: most of them (the crowd) meet no resting trigger.
    if (!((meets >> (static_cast<unsigned>(moved.layer) & 31u)) & 1u)) continue;
    const int j = moved.slot;
    const ColliderRecord& rs = _records[j];
    for (int k = 0; k < rs.fixtureCount; ++k) {
      b2Fixture* f = rs.fixtures[k];
      const b2AABB& box = f->GetAABB(0);
      QueryResting(Vector2(box.lowerBound.x, box.lowerBound.y), Vector2(box.upperBound.x, box.upperBound.y),
                   [&](const TriggerGrid::Item& t) {
                     const ColliderRecord& rt = _records[t.slot];
                     if (!MayMeet(rt, rs)) return;
                     if (ShapeOverlap::ShapeAndFixture(rt.shape, f)) Touch(t.slot, j);
                   });
    }
  }
}

void TriggerContacts::Touch(int slotA, int slotB) {
  const ColliderRecord& ra = _records[slotA];
  const ColliderRecord& rb = _records[slotB];
  const uint64_t key = Key(ra.id, rb.id);
  if (const uint32_t* at = _index.Find(key)) {
    _pairs[*at].seen = _update;
    return;
  }
  Pair p;
  p.id[0] = ra.id;
  p.id[1] = rb.id;
  p.slot[0] = slotA;
  p.slot[1] = slotB;
  p.collider[0] = ra.collider;
  p.collider[1] = rb.collider;
  p.seen = _update;
  p.listens[0] = ra.object->TriggerListeners();
  p.listens[1] = rb.object->TriggerListeners();
  _index.Insert(key, static_cast<uint32_t>(_pairs.size()));
  _pairs.push_back(std::move(p));
}

bool TriggerContacts::Alive(const Pair& p, int side) const {
  const ColliderRecord& r = _records[p.slot[side]];
  return r.id == p.id[side] && r.alive;
}

void TriggerContacts::RemovePair(size_t index) {
  _index.Erase(Key(_pairs[index].id[0], _pairs[index].id[1]));
  if (index + 1 != _pairs.size()) {
    _pairs[index] = std::move(_pairs.back());
    *_index.Find(Key(_pairs[index].id[0], _pairs[index].id[1])) = static_cast<uint32_t>(index);
  }
  _pairs.pop_back();
}

void TriggerContacts::ListenersOf(Pair& p) const {
  for (int s = 0; s < 2; ++s) {
    const Collider* c = p.collider[s].Get();
    p.listens[s] = c ? c->GetGameObject()->TriggerListeners() : static_cast<uint8_t>(kCallTriggers);
  }
}

void TriggerContacts::RefreshListeners() {
  // A listener added to an object since the pairs last looked: look again.
  if (const uint64_t adds = GameObject::TriggerListenerAdds(); adds != _listenerAdds) {
    _listenerAdds = adds;
    for (Pair& p : _pairs) ListenersOf(p);
  }
}

uint8_t TriggerContacts::Listens(Pair& p, int side) {
  RefreshListeners();  // callbacks may have added one
  return p.listens[side];
}

void TriggerContacts::Collect() {
  // input: the pairs after an Update
  // in/out state: which side of each pair has been told of the contact
  // output: _events, in pair order; finished pairs are dropped
  _events.clear();
  RefreshListeners();
  for (size_t i = 0; i < _pairs.size();) {
    Pair& p = _pairs[i];
    const bool touching = p.seen == _update && Alive(p, 0) && Alive(p, 1);
    const auto pair = static_cast<uint32_t>(i);
    if (touching) {
      for (uint8_t s = 0; s < 2; ++s) {
        if (!p.entered[s]) _events.push_back({pair, Kind::Enter, s});
      }
      for (uint8_t s = 0; s < 2; ++s) {
        if (p.listens[s] & kCallTriggerStay) _events.push_back({pair, Kind::Stay, s});
      }
    } else {
      bool told = false;
      for (uint8_t s = 0; s < 2; ++s) {
        if (p.entered[s]) {
          _events.push_back({pair, Kind::Exit, s});
          told = true;
        }
      }
      if (!told) {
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
  const Ref<Collider> other = pair.collider[o];
  Collider* self = pair.collider[s].Get();
  switch (e.kind) {
    case Kind::Enter:
      if (pair.entered[s] || !self || !other || !Alive(pair, s) || !Alive(pair, o)) return;
      pair.entered[s] = true;
      if (!(Listens(pair, s) & kCallTriggerEnter)) return;
      CallComponents(self->GetGameObject(), other, [](Component* c, Collider& x) { c->OnTriggerEnter(x); });
      break;
    case Kind::Stay:
      if (!pair.entered[s] || !self || !Alive(pair, s) || !Alive(pair, o)) return;
      CallComponents(self->GetGameObject(), other, [](Component* c, Collider& x) { c->OnTriggerStay(x); });
      break;
    case Kind::Exit:
      if (!pair.entered[s]) return;
      pair.entered[s] = false;
      if (!self || !Alive(pair, s)) return;  // its own life has ended: only the partner hears of it
      if (!(Listens(pair, s) & kCallTriggerExit)) return;
      CallComponents(self->GetGameObject(), other, [](Component* c, Collider& x) { c->OnTriggerExit(x); });
      break;
  }
}

void TriggerContacts::Deliver() {
  Collect();
  // Pairs are neither added nor removed until the next Update, so the
  // indices stay valid while callbacks run; the records may grow, so they
  // are looked up every time.
  for (size_t k = 0; k < _events.size(); ++k) {
    const PendingEvent e = _events[k];
    if (e.pair >= _pairs.size()) continue;
    Send(_pairs[e.pair], e);
  }
}

}  // namespace engine
