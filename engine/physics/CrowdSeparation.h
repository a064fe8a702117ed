#pragma once
// Parts a crowd without rigid contacts. Dynamic bodies on the crowd layers
// whose one solid shape is a circle (enemies) do not meet each other in
// Box2D; before each Box2D step the world hands them here, and this finds
// every overlapping pair through a uniform spatial hash and pushes the pair
// apart through their velocities: a few rounds of sequential impulses that
// stop the two closing in and part them at a speed that grows with the
// overlap (capped, so a pile spawned on one spot spreads out over a few
// steps instead of bursting). No friction: neighbours slide past each other.
// Box2D then steps them with these velocities against everything else (the
// hero, walls, obstacles), so nothing is pushed through a wall.
//
// The rounds take the pairs in one fixed order (by their first member, then
// cell by cell); pairs that share no member are solved four at a time,
// which leaves every velocity exactly as the one-by-one order gives it, so
// a seeded run plays out the same.
//
// Units: world units and seconds; positions on the ground plane (x, z).
// Everything lives in tables rebuilt every step; nothing is kept between
// steps but the tables' capacity.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Math.h"

namespace engine {

class CrowdSeparation {
 public:
  struct Member {
    Vector2 position;  // the circle's centre
    Vector2 velocity;  // in: the body's; out: after the push
    float radius;
    float inverseMass;
    float yMin, yMax;  // height range
    int layer;
    int tag;           // the caller's (the body slot)
  };

  void Clear() { _members.clear(); }
  void Add(const Member& m) { _members.push_back(m); }
  std::vector<Member>& Members() { return _members; }

  // Finds the overlapping pairs whose layers meet (meets(a, b)) and height
  // ranges overlap, and changes the members' velocities for a step of dt.
  template <class Meets>
  void Solve(float dt, Meets&& meets) {
    _dt = dt > 0 ? dt : 1.0f;
    FindPairs(meets);
    MakePairs();
    SolvePairs();
  }

  // Overlapping pairs found by the last Solve.
  int PairCount() const { return _pairCount; }

  // Tuning. The overlap left standing (slop), the share of the rest
  // removed per step, the most parting speed, the rounds of the solve.
  static constexpr float kSlop = 0.01f;
  static constexpr float kBias = 0.4f;
  static constexpr float kMaxPartSpeed = 4.0f;
  static constexpr int kIterations = 8;

 private:
  template <class Meets>
  void FindPairs(Meets& meets);
  void BuildGrid();
  // The entries of [e, stop) (at most kRun) of a member above i (every one
  // for i = -1) that overlap the circle (p, r), into near; returns how many.
  static constexpr uint32_t kRun = 32;
  int NearInRun(int i, Vector2 p, float r, uint32_t e, uint32_t stop, int* near) const;
  // The same for a member i of the dense table's search with no further test
  // to pass: each overlapping entry's pair with i, lower member first, into
  // _spatial from count (which has room for them all and three more);
  // returns the count after them.
  uint32_t PairsInRun(int i, Vector2 p, float r, uint32_t e, uint32_t end, uint32_t count);
  void MakePairs();
  void SolvePairs();
  uint32_t Bucket(int cx, int cz) const {
    if (_dense) {
      const uint32_t x = static_cast<uint32_t>(cx - _x0), z = static_cast<uint32_t>(cz - _z0);
      return x < _width && z < _height ? z * _width + x : _emptyBucket;
    }
    const uint32_t h = static_cast<uint32_t>(cx) * 73856093u ^ static_cast<uint32_t>(cz) * 19349663u;
    return h & _mask;
  }

  std::vector<Member> _members;
  // Pairs of members near enough to overlap, each once, in the order the
  // search met them: the order in which the rounds take them up.
  struct Found {
    int a, b;
  };
  std::vector<Found> _found;
  // The search's pairs as it met them, in the order of the cells (its size
  // is only room for them), and the counting sort that puts them in the
  // order of their first members.
  std::vector<Found> _spatial;
  std::vector<uint32_t> _firstOf;
  int _tested = 0;  // the first found pairs, whose distance the search has tested
  int _pairCount = 0;
  // The overlapping pairs, by stage. A pair's stage is one past the last
  // stage of the pairs before it (in the search's order) that share a member
  // with it, so the pairs of one stage share no member and can be solved side
  // by side, while every member still meets its pairs in the search's order:
  // the velocities come out exactly as if the pairs were taken one by one.
  // Each stage is padded to a multiple of kLanes with empty pairs on a spare
  // member (index n) that push nothing.
  static constexpr int kLanes = 4;
  std::vector<int> _pairA, _pairB;
  std::vector<float> _normalX, _normalY;  // from a to b
  std::vector<float> _bias;               // parting speed the overlap asks for
  std::vector<float> _mass;               // effective mass along the normal
  std::vector<float> _impulse;            // accumulated, >= 0
  std::vector<float> _weightA, _weightB;  // inverse masses of a and b
  std::vector<Vector2> _velocity;         // per member, and the spare one
  // Working tables of MakePairs: each member's shape packed for the test
  // (and an empty one for the spare member), the stages.
  struct Shape {
    Vector2 position;
    float radius;
    float inverseMass;
  };
  std::vector<Shape> _shape;
  std::vector<int> _stageOf;   // per member: one past its last pair's stage
  std::vector<int> _stage;     // per found pair (-1: they do not overlap)
  std::vector<int> _stageStart;  // per stage its first place, and one past the last
  std::vector<int> _order;       // per place the found pair there (-1: an empty pair)
  // The hash: members of each bucket together, by a counting sort; each
  // entry carries the centre and radius of its member, each in its own table
  // for the search through a run of them (with three to spare past the end).
  std::vector<uint32_t> _start;   // bucket -> first entry; one past the last at the end
  uint32_t _entryCount = 0;
  std::vector<float> _entryX, _entryY, _entryRadius;
  std::vector<int> _entryMember;
  struct Cell {
    int x, z;
  };
  std::vector<Cell> _entryCell;     // per entry: its member's cell (buckets of the hash mix cells)
  std::vector<uint32_t> _bucketOf;  // per member (UINT32_MAX: kept apart)
  std::vector<uint32_t> _fill;      // next free entry of each bucket while building
  std::vector<Cell> _cellOf;      // per member
  std::vector<int> _large;        // members too wide for the cells: tested against all near them
  bool _oneLayer = false;         // every member on the same layer, heights all numbers
  float _highestBottom = 0, _lowestTop = 0;  // of the members' height ranges
  float _cell = 1;
  float _inverse = 1;
  float _smallRadius = 0;         // the widest member kept in the cells
  uint32_t _mask = 0;
  // The dense table: cells from (_x0, _z0), _width by _height of them.
  bool _dense = false;
  int _x0 = 0, _z0 = 0;
  uint32_t _width = 0, _height = 0, _emptyBucket = 0;
  float _dt = 1;  // of the step being solved
};

inline int CrowdSeparation::NearInRun(int i, Vector2 p, float r, uint32_t e, uint32_t stop, int* near) const {
  int found = 0;
#if defined(__SSE2__)
  // Four at a time (the tables have three to spare past the end); the lanes
  // past stop are masked out.
  const __m128 ax = _mm_set1_ps(p.x), ay = _mm_set1_ps(p.y), ar = _mm_set1_ps(r);
  const __m128i above = _mm_set1_epi32(i);
  for (; e < stop; e += 4) {
    const __m128 dx = _mm_sub_ps(_mm_loadu_ps(&_entryX[e]), ax);
    const __m128 dy = _mm_sub_ps(_mm_loadu_ps(&_entryY[e]), ay);
    const __m128 reach = _mm_add_ps(ar, _mm_loadu_ps(&_entryRadius[e]));
    const __m128 d2 = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
    const __m128i member = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&_entryMember[e]));
    const uint32_t left = stop - e;
    const int mask = _mm_movemask_ps(_mm_and_ps(_mm_cmpnge_ps(d2, _mm_mul_ps(reach, reach)),
                                                _mm_castsi128_ps(_mm_cmpgt_epi32(member, above)))) &
                     (left >= 4 ? 15 : (1 << left) - 1);
    // Kept without branches: whether a neighbour overlaps is a coin toss to
    // the processor.
    for (int l = 0; l < 4; ++l) {
      near[found] = static_cast<int>(e) + l;
      found += mask >> l & 1;
    }
  }
#else
  // Kept without branches, as above.
  for (; e < stop; ++e) {
    const float dx = _entryX[e] - p.x, dy = _entryY[e] - p.y;
    const float reach = r + _entryRadius[e];
    near[found] = static_cast<int>(e);
    found += (_entryMember[e] > i) & !(dx * dx + dy * dy >= reach * reach);
  }
#endif
  return found;
}

inline uint32_t CrowdSeparation::PairsInRun(int i, Vector2 p, float r, uint32_t e, uint32_t end, uint32_t count) {
  Found* const out = _spatial.data();
  // Kept without branches: whether a neighbour overlaps, and which of the
  // two comes first, are coin tosses to the processor.
  auto keep = [&](uint32_t at, int bit) {
    const int j = _entryMember[at];
    const int first = std::min(i, j);
    out[count] = {first, i ^ j ^ first};
    count += static_cast<uint32_t>(bit);
  };
#if defined(__SSE2__)
  const __m128 ax = _mm_set1_ps(p.x), ay = _mm_set1_ps(p.y), ar = _mm_set1_ps(r);
  for (; e < end; e += 4) {
    const __m128 dx = _mm_sub_ps(_mm_loadu_ps(&_entryX[e]), ax);
    const __m128 dy = _mm_sub_ps(_mm_loadu_ps(&_entryY[e]), ay);
    const __m128 reach = _mm_add_ps(ar, _mm_loadu_ps(&_entryRadius[e]));
    const __m128 d2 = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
    const uint32_t left = end - e;
    const int mask = _mm_movemask_ps(_mm_cmpnge_ps(d2, _mm_mul_ps(reach, reach))) & (left >= 4 ? 15 : (1 << left) - 1);
    for (int l = 0; l < 4; ++l) keep(e + l, mask >> l & 1);
  }
#else
  for (; e < end; ++e) {
    const float dx = _entryX[e] - p.x, dy = _entryY[e] - p.y;
    const float reach = r + _entryRadius[e];
    keep(e, !(dx * dx + dy * dy >= reach * reach));
  }
#endif
  return count;
}

template <class Meets>
void CrowdSeparation::FindPairs(Meets& meets) {
  // input: the members; output: _found, each pair near enough to overlap once
  _found.clear();
  BuildGrid();
  const int n = static_cast<int>(_members.size());
  // When every member stands on one layer that meets itself and every height
  // range overlaps every other, the search's pairs need no further test.
  const bool allMeet = n > 0 && _oneLayer && _lowestTop > _highestBottom && meets(_members[0].layer, _members[0].layer);
  // Members in the cells: each pair once, from the member of the lower index,
  // over the 3 x 3 cells around it (a cell is as wide as the widest of them),
  // row by row, cell by cell, a cell's members in the order of the table
  // (the order that the hash below takes them in, and the dense table's
  // search puts them in).
  if (_dense) {
    // Cells lie row by row in the table, a row's cells side by side, and a
    // cell's members in the order of the members: the order of the pairs
    // above is that of their second members' entries. Each pair is met once,
    // from the later of its two entries, which looks back over the row above
    // (three cells, one run of entries) and over its own row up to itself
    // (the cell to its left, its own cell): the members' neighbours lie near
    // each other in memory. Met in the order of the entries, a member's pairs
    // already come in the order of their second members; a stable sort by
    // the first member puts them in order.
    const int width = static_cast<int>(_width);
    int near[kRun];  // entries of a run that overlap the member
    const uint32_t entries = _entryCount;
    uint32_t count = 0;  // pairs in _spatial
    for (uint32_t self = 0; self < entries; ++self) {
      const int i = _entryMember[self];
      const Vector2 p(_entryX[self], _entryY[self]);
      const float r = _entryRadius[self];
      const int x = _entryCell[self].x - _x0, z = _entryCell[self].z - _z0;
      const int xFirst = x > 0 ? x - 1 : 0, xLast = x + 1 < width ? x + 1 : width - 1;
      const uint32_t row = static_cast<uint32_t>(z) * _width;
      for (int run = 0; run < 2; ++run) {
        uint32_t e, end;
        if (run == 0) {
          if (z == 0) continue;
          e = _start[row - _width + xFirst];
          end = _start[row - _width + xLast + 1];
        } else {
          e = _start[row + xFirst];
          end = self;
        }
        if (e >= end) continue;
        // At most a pair per entry (and three lanes to spare).
        if (_spatial.size() < count + (end - e) + 4) _spatial.resize(2 * _spatial.size() + (end - e) + 4);
        if (allMeet) {
          count = PairsInRun(i, p, r, e, end, count);
          continue;
        }
        while (e < end) {
          const uint32_t stop = end - e > kRun ? e + kRun : end;
          const int found = NearInRun(-1, p, r, e, stop, near);
          e = stop;
          for (int k = 0; k < found; ++k) {
            const int j = _entryMember[near[k]];
            const Member& a = _members[std::min(i, j)];
            const Member& b = _members[std::max(i, j)];
            if (!(a.yMin < b.yMax && b.yMin < a.yMax) || !meets(a.layer, b.layer)) continue;
            _spatial[count++] = {std::min(i, j), std::max(i, j)};
          }
        }
      }
    }
    _firstOf.assign(n + 1, 0);
    for (uint32_t k = 0; k < count; ++k) ++_firstOf[_spatial[k].a + 1];
    for (int i = 0; i < n; ++i) _firstOf[i + 1] += _firstOf[i];
    _found.resize(count);
    for (uint32_t k = 0; k < count; ++k) _found[_firstOf[_spatial[k].a]++] = _spatial[k];
  } else {
    for (int i = 0; i < n; ++i) {
      if (_bucketOf[i] == UINT32_MAX) continue;
      const Cell c = _cellOf[i];
      const Member& a = _members[i];
      for (int dz = -1; dz <= 1; ++dz) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int cx = c.x + dx, cz = c.z + dz;
          const uint32_t bucket = Bucket(cx, cz);
          for (uint32_t e = _start[bucket]; e < _start[bucket + 1]; ++e) {
            const int j = _entryMember[e];
            if (j <= i || _entryCell[e].x != cx || _entryCell[e].z != cz) continue;
            const Vector2 d = Vector2(_entryX[e], _entryY[e]) - a.position;
            const float reach = a.radius + _entryRadius[e];
            if (d.x * d.x + d.y * d.y >= reach * reach) continue;
            const Member& b = _members[j];
            if (!(a.yMin < b.yMax && b.yMin < a.yMax) || !meets(a.layer, b.layer)) continue;
            _found.push_back({i, j});
          }
        }
      }
    }
  }
  auto consider = [&](int i, int j) {
    const Member& a = _members[i];
    const Member& b = _members[j];
    if (!(a.yMin < b.yMax && b.yMin < a.yMax) || !meets(a.layer, b.layer)) return;
    _found.push_back({i, j});
  };
  // The pairs above have passed the test of distance; those below not yet.
  _tested = static_cast<int>(_found.size());
  // The few wide ones (bosses): every member near them, and each other.
  for (size_t k = 0; k < _large.size(); ++k) {
    const int i = _large[k];
    const Member& a = _members[i];
    const float reach = a.radius + _smallRadius;
    const int x0 = static_cast<int>(std::floor((a.position.x - reach) * _inverse));
    const int x1 = static_cast<int>(std::floor((a.position.x + reach) * _inverse));
    const int z0 = static_cast<int>(std::floor((a.position.y - reach) * _inverse));
    const int z1 = static_cast<int>(std::floor((a.position.y + reach) * _inverse));
    if (_entryCount > 0) {
      for (int cz = z0; cz <= z1; ++cz) {
        for (int cx = x0; cx <= x1; ++cx) {
          const uint32_t bucket = Bucket(cx, cz);
          for (uint32_t e = _start[bucket]; e < _start[bucket + 1]; ++e) {
            if (_entryCell[e].x != cx || _entryCell[e].z != cz) continue;
            consider(i, _entryMember[e]);
          }
        }
      }
    }
    for (size_t l = k + 1; l < _large.size(); ++l) consider(i, _large[l]);
  }
}

}  // namespace engine
