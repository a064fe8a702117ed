#include "engine/physics/CrowdSeparation.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CrowdSeparation::BuildGrid() {
  // input: _members
  // output: the small members hashed by cell (_start, _entries), _large
  const int n = static_cast<int>(_members.size());
  _large.clear();
  _entries.clear();
  _bucketOf.assign(n, UINT32_MAX);
  _cellOf.resize(n);
  if (n == 0) return;
  // Cells as wide as the widest ordinary member's diameter, so that every
  // overlapping pair of them lies in neighbouring cells; members much wider
  // than the mean (bosses) are kept apart, lest they make every cell wide.
  double sum = 0;
  for (const Member& m : _members) sum += m.radius;
  const float wide = 1.5f * static_cast<float>(sum / n);
  _smallRadius = 0;
  for (const Member& m : _members) {
    if (m.radius <= wide) _smallRadius = std::max(_smallRadius, m.radius);
  }
  _cell = std::max(2 * _smallRadius, 0.05f);
  _inverse = 1.0f / _cell;
  int kept = 0;
  int x0 = 0, x1 = -1, z0 = 0, z1 = -1;
  for (int i = 0; i < n; ++i) {
    const Member& m = _members[i];
    if (m.radius > wide) {
      _large.push_back(i);
      continue;
    }
    const Cell c{static_cast<int>(std::floor(m.position.x * _inverse)),
                 static_cast<int>(std::floor(m.position.y * _inverse))};
    _cellOf[i] = c;
    if (kept++ == 0) {
      x0 = x1 = c.x;
      z0 = z1 = c.z;
    } else {
      x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
      z0 = std::min(z0, c.z), z1 = std::max(z1, c.z);
    }
  }
  // A crowd gathered in one place gets a dense table of its cells, row by
  // row, so that the cells around a member lie side by side in memory; a
  // scattered one, a hash of them. Either way a bucket lists its members in
  // the order of the table, so the pairs come out in the same order.
  const long long area = kept > 0 ? static_cast<long long>(x1 - x0 + 1) * (z1 - z0 + 1) : 0;
  _dense = kept > 0 && area <= 4LL * kept + 64;
  uint32_t buckets;
  if (_dense) {
    _x0 = x0;
    _z0 = z0;
    _width = static_cast<uint32_t>(x1 - x0 + 1);
    _height = static_cast<uint32_t>(z1 - z0 + 1);
    buckets = static_cast<uint32_t>(area) + 1;  // the last stays empty: every cell outside
    _emptyBucket = buckets - 1;
  } else {
    buckets = 64;
    while (buckets < static_cast<uint32_t>(n)) buckets <<= 1;
    _mask = buckets - 1;
  }
  _start.assign(buckets + 1, 0);
  for (int i = 0; i < n; ++i) {
    if (_members[i].radius > wide) continue;
    _bucketOf[i] = Bucket(_cellOf[i].x, _cellOf[i].z);
    ++_start[_bucketOf[i] + 1];
  }
  for (uint32_t b = 0; b < buckets; ++b) _start[b + 1] += _start[b];
  _entries.resize(kept);
  _entryCell.resize(kept);
  _fill.assign(_start.begin(), _start.end() - 1);
  for (int i = 0; i < n; ++i) {
    if (_bucketOf[i] == UINT32_MAX) continue;
    const Member& m = _members[i];
    const uint32_t e = _fill[_bucketOf[i]]++;
    _entries[e] = {i, m.position, m.radius, m.inverseMass, m.yMin, m.yMax, m.layer};
    _entryCell[e] = _cellOf[i];
  }
}

void CrowdSeparation::TestPair(int i, int j) {
  const Member& a = _members[i];
  const Member& b = _members[j];
  TestPair(i, j, a.position, b.position, a.radius, b.radius, a.inverseMass, b.inverseMass);
}

void CrowdSeparation::TestPair(int i, const Member& a, const Entry& b) {
  TestPair(i, b.member, a.position, b.position, a.radius, b.radius, a.inverseMass, b.inverseMass);
}

void CrowdSeparation::TestPair(int i, int j, Vector2 pa, Vector2 pb, float ra, float rb, float wa, float wb) {
  const Vector2 d = pb - pa;
  const float reach = ra + rb;
  const float d2 = d.x * d.x + d.y * d.y;
  if (d2 >= reach * reach) return;
  const float w = wa + wb;
  if (w <= 0) return;
  const float dist = std::sqrt(d2);
  Vector2 normal;
  if (dist > 1e-6f) {
    normal = d / dist;
  } else {
    // On the very same spot: part them along a direction that differs from
    // pair to pair (and from run to run only if the pair does).
    const float angle = 2.3999632f * static_cast<float>(i * 31 + j);
    normal = Vector2(std::cos(angle), std::sin(angle));
  }
  const float overlap = reach - dist;
  const float bias = std::min(kBias * std::max(0.0f, overlap - kSlop) / _dt, kMaxPartSpeed);
  _pairs.push_back({i, j, normal, bias, 1.0f / w, 0.0f});
}

void CrowdSeparation::SolvePairs() {
  // input: _pairs with their normals and parting speeds
  // in/out: the members' velocities
  if (_pairs.empty()) return;
  _motion.resize(_members.size());
  for (size_t i = 0; i < _members.size(); ++i) _motion[i] = {_members[i].velocity, _members[i].inverseMass};
  for (int round = 0; round < kIterations; ++round) {
    // The pairs of one member come one after another (it is their first
    // side): its velocity stays in registers for all of them.
    int current = _pairs.front().a;
    Vector2 va = _motion[current].velocity;
    float wa = _motion[current].inverseMass;
    for (Pair& p : _pairs) {
      if (p.a != current) {
        _motion[current].velocity = va;
        current = p.a;
        va = _motion[current].velocity;
        wa = _motion[current].inverseMass;
      }
      Motion& b = _motion[p.b];
      const Vector2 rel = b.velocity - va;
      const float closing = rel.x * p.normal.x + rel.y * p.normal.y;
      // The impulse that brings the parting speed to the bias, never pulling together.
      float lambda = (p.bias - closing) * p.mass;
      const float total = std::max(p.impulse + lambda, 0.0f);
      lambda = total - p.impulse;
      p.impulse = total;
      va -= p.normal * (lambda * wa);
      b.velocity += p.normal * (lambda * b.inverseMass);
    }
    _motion[current].velocity = va;
  }
  for (size_t i = 0; i < _members.size(); ++i) _members[i].velocity = _motion[i].velocity;
}

}  // namespace engine
