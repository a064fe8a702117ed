/*
 * Answers sphere and ray questions in two passes: solid colliders through Box2D's fixture
 * callbacks, then triggers through the two grids and the loose list. Footprints are tested on the
 * flat x/z plane, and each record's height range is compared separately. A query takes a new stamp
 * and marks records with it, so that a collider met again through another fixture or list is
 * passed over. Ray hits on solids are merged by slot instead, keeping the nearest, and sorted by
 * distance at the end.
 */
#include "engine/physics/PhysicsQueries.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/ShapeOverlap.h"
#include "engine/physics/SolidContacts.h"

namespace engine {

namespace {

constexpr float kMinRadius = 0.001f;
b2Vec2 Flat(const Vector3& p) { return b2Vec2(p.x, p.z); }

// Passes each fixture that Box2D finds to a callable and asks for the next one. The callable is
// held by reference, so it must outlive the query.
template <class Hit>
class FixtureBoxQuery final : public b2QueryCallback {
 public:
  explicit FixtureBoxQuery(Hit& hit) : _hit(hit) {}
  bool ReportFixture(b2Fixture* f) override {
    _hit(f);
    return true;
  }

 private:
  Hit& _hit;
};

template <class Hit>
class FixtureRayQuery final : public b2RayCastCallback {
 public:
  explicit FixtureRayQuery(Hit& hit) : _hit(hit) {}
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    _hit(f, normal, fraction);
    return 1;  // on to the full length: every hit is wanted
  }

 private:
  Hit& _hit;
};

// Masking the layer keeps the shift within 0..31, where it is defined; layer 33 would read bit 1.
bool MaskHas(uint32_t mask, int layer) { return (mask >> (static_cast<unsigned>(layer) & 31u)) & 1u; }

}  // namespace

int PhysicsQueries::OverlapSphere(const Vector3& point, float radius, std::vector<Collider*>& results,
                                  uint32_t layerMask) {
  results.clear();
  radius = std::max(radius, 0.0f);
  ShapePiece sphere;
  sphere.center = Vector2(point.x, point.z);
  sphere.radius = radius;
  const float yMin = point.y - radius, yMax = point.y + radius;
  const Vector2 lo = sphere.center - Vector2(radius), hi = sphere.center + Vector2(radius);
  // Records start with stamp 0, so a counter that wraps round to 0 moves on to 1; with 0, records
  // never reported would count as already found.
  if (++_stamp == 0) _stamp = 1;

  b2CircleShape circle;
  circle.m_p = Flat(point);
  // With a radius of 0 Box2D still gets a circle of 0.001, while the height range and the trigger
  // test keep the 0.
  circle.m_radius = std::max(radius, kMinRadius);
  b2Transform identity;
  identity.SetIdentity();
  auto solid = [&](b2Fixture* f) {
    ColliderRecord& r = _records[SolidContacts::SlotOf(f)];
    if (!r.alive || r.stamp == _stamp || !MaskHas(layerMask, r.layer)) return;
    // Heights that just touch count: a sphere at y 1 with radius 0.5 spans 0.5 to 1.5 and still
    // meets a collider whose top is at 0.5.
    if (r.yMin > yMax || r.yMax < yMin) return;
    if (f->GetType() == b2Shape::e_circle) {
      // Plainly apart: no distance search (near ones get Box2D's own answer).
      const auto* solid = static_cast<const b2CircleShape*>(f->GetShape());
      const b2Vec2 c = b2Mul(f->GetBody()->GetTransform(), solid->m_p);
      const float dx = c.x - circle.m_p.x, dy = c.y - circle.m_p.y;
      // The extra 0.001 leaves borderline pairs to b2TestOverlap: radii 0.5 and 0.4 give a reach
      // of 0.901, so centres 0.95 apart are dropped here and centres 0.9005 apart are not.
      const float reach = circle.m_radius + solid->m_radius + 1e-3f;
      if (dx * dx + dy * dy > reach * reach) return;
    }
    if (!b2TestOverlap(&circle, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform())) return;
    // Marked only once a fixture really overlaps: after a miss, another fixture of the same
    // collider may still meet the sphere.
    r.stamp = _stamp;
    results.push_back(r.collider);
  };
  FixtureBoxQuery<decltype(solid)> query(solid);
  b2AABB box;
  box.lowerBound.Set(lo.x, lo.y);
  box.upperBound.Set(hi.x, hi.y);
  _world.QueryAABB(&query, box);

  auto trigger = [&](int slot) {
    ColliderRecord& r = _records[slot];
    if (!r.alive || !r.trigger || r.stamp == _stamp || !MaskHas(layerMask, r.layer)) return;
    if (r.yMin > yMax || r.yMax < yMin) return;
    for (int i = 0; i < r.shape.count; ++i) {
      if (ShapeOverlap::Pieces(sphere, r.shape.pieces[i])) {
        r.stamp = _stamp;
        results.push_back(r.collider);
        return;
      }
    }
  };
  // A trigger moved since the last step can be both in a grid and in the loose list; whichever
  // comes first tests its current shape, and the stamp stops a second report.
  _grid.Query(lo, hi, [&](int item) { trigger(_grid.Items()[item].slot); });
  _resting.Query(lo, hi, [&](int item) { trigger(_resting.Items()[item].slot); });
  for (int slot : _looseTriggers) trigger(slot);
  return static_cast<int>(results.size());
}

std::vector<RaycastHit> PhysicsQueries::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                   float maxDistance, uint32_t layerMask) {
  std::vector<RaycastHit> hits;
  const Vector3 dir = SafeNormalize(direction);
  // Written as a negated comparison so that a NaN distance is turned away along with zero and
  // negative ones.
  if (dir == Vector3(0) || !(maxDistance > 0)) return hits;
  if (++_stamp == 0) _stamp = 1;
  std::vector<int> hitSlots;  // hits[i] belongs to collider slot hitSlots[i]
  auto keep = [&](int slot, const Vector3& at, const Vector3& normal, float distance) {
    for (size_t i = 0; i < hitSlots.size(); ++i) {
      if (hitSlots[i] != slot) continue;
      if (distance < hits[i].distance) hits[i] = {at, normal, distance, _records[slot].collider};
      return;  // another piece of the same collider: keep the nearer
    }
    hitSlots.push_back(slot);
    hits.push_back({at, normal, distance, _records[slot].collider});
  };

  const Vector3 end = origin + dir * maxDistance;
  const Vector2 lo(std::min(origin.x, end.x), std::min(origin.z, end.z));
  const Vector2 hi(std::max(origin.x, end.x), std::max(origin.z, end.z));
  const float flat = std::sqrt(dir.x * dir.x + dir.z * dir.z);
  // Box2D's ray cast needs a segment with some length in the plane, which a vertical ray does not
  // have.
  if (flat < 1e-5f) {
    // Straight up or down: the shapes under the point, met on their top or bottom face.
    const Vector2 at(origin.x, origin.z);
    auto face = [&](int slot) {
      const ColliderRecord& r = _records[slot];
      const float y = dir.y < 0 ? r.yMax : r.yMin;
      // Downwards from y 5 onto a top at 2 gives 3. A start below that top gives a negative
      // distance, so a ray from inside the height range hits nothing.
      const float distance = dir.y < 0 ? origin.y - y : y - origin.y;
      if (distance < 0 || distance > maxDistance) return;
      keep(slot, Vector3(origin.x, y, origin.z), Vector3(0, dir.y < 0 ? 1.0f : -1.0f, 0), distance);
    };
    auto solid = [&](b2Fixture* f) {
      const int slot = SolidContacts::SlotOf(f);
      const ColliderRecord& r = _records[slot];
      if (r.alive && MaskHas(layerMask, r.layer) && f->TestPoint(b2Vec2(at.x, at.y))) face(slot);
    };
    FixtureBoxQuery<decltype(solid)> query(solid);
    b2AABB box;
    box.lowerBound.Set(at.x - 1e-4f, at.y - 1e-4f);
    box.upperBound.Set(at.x + 1e-4f, at.y + 1e-4f);
    _world.QueryAABB(&query, box);
    auto trigger = [&](int slot) {
      ColliderRecord& r = _records[slot];
      if (!r.alive || !r.trigger || r.stamp == _stamp || !MaskHas(layerMask, r.layer)) return;
      // Marked before the test, unlike in OverlapSphere, because all pieces are tried in this one
      // call and a second visit could find nothing new.
      r.stamp = _stamp;
      for (int i = 0; i < r.shape.count; ++i) {
        if (PieceContains(r.shape.pieces[i], at)) return face(slot);
      }
    };
    _grid.Query(at, at, [&](int item) { trigger(_grid.Items()[item].slot); });
    _resting.Query(at, at, [&](int item) { trigger(_resting.Items()[item].slot); });
    for (int slot : _looseTriggers) trigger(slot);
  } else {
    auto solid = [&](b2Fixture* f, const b2Vec2& normal, float fraction) {
      const int slot = SolidContacts::SlotOf(f);
      const ColliderRecord& r = _records[slot];
      if (!r.alive || !MaskHas(layerMask, r.layer)) return;
      // The flat segment and the full ray share their fractions: with maxDistance 10, a fraction
      // of 0.25 lies 2.5 along dir, which also gives the height at that point.
      const float distance = fraction * maxDistance;
      const Vector3 at = origin + dir * distance;
      if (at.y < r.yMin || at.y > r.yMax) return;  // passes above or below
      // A ray from inside a shape does not hit it, not even where it passes
      // from one of its fixtures into the next (the pieces of a capsule, the
      // tiles of a large box).
      if (origin.y >= r.yMin && origin.y <= r.yMax) {
        for (b2Fixture* piece : r.fixtures) {
          if (piece->TestPoint(Flat(origin))) return;
        }
      }
      keep(slot, at, Vector3(normal.x, 0, normal.y), distance);
    };
    FixtureRayQuery<decltype(solid)> query(solid);
    _world.RayCast(&query, Flat(origin), Flat(end));
    // Triggers are cast against the same flat segment as the solids, so their fractions scale by
    // maxDistance in the same way.
    b2RayCastInput input;
    input.p1 = Flat(origin);
    input.p2 = Flat(end);
    input.maxFraction = 1;
    auto trigger = [&](int slot) {
      ColliderRecord& r = _records[slot];
      if (!r.alive || !r.trigger || r.stamp == _stamp || !MaskHas(layerMask, r.layer)) return;
      r.stamp = _stamp;
      b2RayCastOutput out;
      if (!ShapeOverlap::Ray(r.shape, input, out)) return;
      const float distance = out.fraction * maxDistance;
      const Vector3 at = origin + dir * distance;
      if (at.y < r.yMin || at.y > r.yMax) return;
      keep(slot, at, Vector3(out.normal.x, 0, out.normal.y), distance);
    };
    _grid.Query(lo, hi, [&](int item) { trigger(_grid.Items()[item].slot); });
    _resting.Query(lo, hi, [&](int item) { trigger(_resting.Items()[item].slot); });
    for (int slot : _looseTriggers) trigger(slot);
  }
  // Must come after the last keep, which relies on hits and hitSlots having the same order. Equal
  // distances stay in the order found.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

}  // namespace engine
