#include "engine/physics/CrowdSeparation.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

void CrowdSeparation::BuildGrid() {
  // input: _members
  // output: the small members hashed by cell (_start, _entry...), _large
  const int n = static_cast<int>(_members.size());
  _large.clear();
  _entryCount = 0;
  _bucketOf.assign(n, UINT32_MAX);
  _cellOf.resize(n);
  if (n == 0) return;
  // Cells as wide as the widest ordinary member's diameter, so that every
  // overlapping pair of them lies in neighbouring cells; members much wider
  // than the mean (bosses) are kept apart, lest they make every cell wide.
  double sum = 0;
  float widest = 0;
  _oneLayer = true;
  _highestBottom = _members[0].yMin;
  _lowestTop = _members[0].yMax;
  for (const Member& m : _members) {
    sum += m.radius;
    widest = std::max(widest, m.radius);
    // (a height that is not a number meets nothing: no shortcut then)
    _oneLayer = _oneLayer && m.layer == _members[0].layer && m.yMin == m.yMin && m.yMax == m.yMax;
    _highestBottom = std::max(_highestBottom, m.yMin);
    _lowestTop = std::min(_lowestTop, m.yMax);
  }
  const float wide = 1.5f * static_cast<float>(sum / n);
  // Without wide ones (the common case) the widest of all is the answer.
  _smallRadius = widest <= wide ? widest : 0;
  if (!(widest <= wide)) {
    for (const Member& m : _members) {
      if (m.radius <= wide) _smallRadius = std::max(_smallRadius, m.radius);
    }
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
  _entryCount = static_cast<uint32_t>(kept);
  _entryCell.resize(kept);
  _entryX.resize(kept + 3);
  _entryY.resize(kept + 3);
  _entryRadius.resize(kept + 3);
  _entryMember.resize(kept + 3);
  _fill.assign(_start.begin(), _start.end() - 1);
  for (int i = 0; i < n; ++i) {
    if (_bucketOf[i] == UINT32_MAX) continue;
    const Member& m = _members[i];
    const uint32_t e = _fill[_bucketOf[i]]++;
    _entryCell[e] = _cellOf[i];
    _entryX[e] = m.position.x;
    _entryY[e] = m.position.y;
    _entryRadius[e] = m.radius;
    _entryMember[e] = i;
  }
}

namespace {

#if defined(__SSE2__)
// The two halves (x, y) of four members' vectors, one lane each.
struct Lanes {
  __m128 x, y;
};

Lanes Gather(const Vector2* v, const int* index) {
  const __m128 zero = _mm_setzero_ps();
  const __m128 lo = _mm_loadh_pi(_mm_loadl_pi(zero, reinterpret_cast<const __m64*>(v + index[0])),
                                 reinterpret_cast<const __m64*>(v + index[1]));
  const __m128 hi = _mm_loadh_pi(_mm_loadl_pi(zero, reinterpret_cast<const __m64*>(v + index[2])),
                                 reinterpret_cast<const __m64*>(v + index[3]));
  return {_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0)), _mm_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1))};
}

void Scatter(Vector2* v, const int* index, Lanes l) {
  const __m128 lo = _mm_unpacklo_ps(l.x, l.y), hi = _mm_unpackhi_ps(l.x, l.y);
  _mm_storel_pi(reinterpret_cast<__m64*>(v + index[0]), lo);
  _mm_storeh_pi(reinterpret_cast<__m64*>(v + index[1]), lo);
  _mm_storel_pi(reinterpret_cast<__m64*>(v + index[2]), hi);
  _mm_storeh_pi(reinterpret_cast<__m64*>(v + index[3]), hi);
}
#endif

}  // namespace

void CrowdSeparation::MakePairs() {
  // input: _found, in the search's order
  // output: the overlapping ones among them, by stage (_stageStart), with
  //   their members, normals, parting speeds, masses (_pairA ... _weightB)
  const int n = static_cast<int>(_members.size());
  const int found = static_cast<int>(_found.size());
  _shape.resize(n + 1);
  for (int i = 0; i < n; ++i) _shape[i] = {_members[i].position, _members[i].radius, _members[i].inverseMass};
  _shape[n] = {Vector2(0), 0.0f, 0.0f};
  const Shape* const shape = _shape.data();
  const Found* const foundPair = _found.data();

  // The stages of the pairs that overlap. The pairs of one member come one
  // after another (it is their first side): its stage so far stays in a
  // register for all of them.
  _stageOf.assign(n + 1, 0);
  _stage.resize(found);
  int pairs = 0, stages = 0;
  {
    int* const stageOf = _stageOf.data();
    int* const stageOfPair = _stage.data();
    int current = -1, currentStage = 0;
    for (int k = 0; k < found; ++k) {
      const Found f = foundPair[k];
      const Shape& a = shape[f.a];
      const Shape& b = shape[f.b];
      bool overlaps = !(a.inverseMass + b.inverseMass <= 0);
      if (k >= _tested) {
        const Vector2 d = b.position - a.position;
        const float reach = a.radius + b.radius;
        overlaps = overlaps && !(d.x * d.x + d.y * d.y >= reach * reach);
      }
      if (!overlaps) {
        stageOfPair[k] = -1;
        continue;
      }
      if (f.a != current) {
        if (current >= 0) stageOf[current] = currentStage;
        current = f.a;
        currentStage = stageOf[current];
      }
      const int stage = std::max(currentStage, stageOf[f.b]);
      currentStage = stageOf[f.b] = stage + 1;
      stageOfPair[k] = stage;
      stages = std::max(stages, stage + 1);
      ++pairs;
    }
  }
  _pairCount = pairs;
  _stageStart.assign(stages + 1, 0);
  for (int k = 0; k < found; ++k) {
    if (_stage[k] >= 0) ++_stageStart[_stage[k]];
  }
  int total = 0;
  for (int& start : _stageStart) {
    const int count = start;
    start = total;
    total += (count + kLanes - 1) / kLanes * kLanes;
  }
  _order.assign(total, -1);
  _stageOf.assign(_stageStart.begin(), _stageStart.end() - 1);
  for (int k = 0; k < found; ++k) {
    if (_stage[k] >= 0) _order[_stageOf[_stage[k]]++] = k;
  }

  // The pairs' tables place by place, the normal and parting speed worked
  // out on the way; an empty place gets the spare member and nothing else.
  for (std::vector<float>* t : {&_normalX, &_normalY, &_bias, &_mass, &_weightA, &_weightB}) t->resize(total);
  _impulse.assign(total, 0.0f);
  _pairA.resize(total);
  _pairB.resize(total);
  const int* const order = _order.data();
  int *const pairA = _pairA.data(), *const pairB = _pairB.data();
  float *const normalX = _normalX.data(), *const normalY = _normalY.data(), *const bias = _bias.data();
  float *const mass = _mass.data(), *const weightA = _weightA.data(), *const weightB = _weightB.data();
  for (int at = 0; at < total; ++at) {
    const int k = order[at];
    pairA[at] = k >= 0 ? foundPair[k].a : n;
    pairB[at] = k >= 0 ? foundPair[k].b : n;
  }
  // One pair alone; the lanes below do the very same arithmetic.
  auto place = [&](int at) {
    if (order[at] < 0) {
      normalX[at] = normalY[at] = bias[at] = mass[at] = weightA[at] = weightB[at] = 0.0f;
      return;
    }
    const Shape& a = shape[pairA[at]];
    const Shape& b = shape[pairB[at]];
    const Vector2 d = b.position - a.position;
    const float reach = a.radius + b.radius;
    const float dist = std::sqrt(d.x * d.x + d.y * d.y);
    Vector2 normal;
    if (dist > 1e-6f) {
      normal = d / dist;
    } else {
      // On the very same spot: part them along a direction that differs from
      // pair to pair (and from run to run only if the pair does).
      const float angle = 2.3999632f * static_cast<float>(pairA[at] * 31 + pairB[at]);
      normal = Vector2(std::cos(angle), std::sin(angle));
    }
    const float overlap = reach - dist;
    normalX[at] = normal.x;
    normalY[at] = normal.y;
    bias[at] = std::min(kBias * std::max(0.0f, overlap - kSlop) / _dt, kMaxPartSpeed);
    mass[at] = 1.0f / (a.inverseMass + b.inverseMass);
    weightA[at] = a.inverseMass;
    weightB[at] = b.inverseMass;
  };
  int at = 0;
#if defined(__SSE2__)
  {
    // Four places at a time (a stage's places come in fours); a place that
    // is empty or whose two members stand on the very same spot goes alone.
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), tiny = _mm_set1_ps(1e-6f);
    const __m128 slop = _mm_set1_ps(kSlop), part = _mm_set1_ps(kBias), dt = _mm_set1_ps(_dt);
    const __m128 most = _mm_set1_ps(kMaxPartSpeed);
    for (; at + kLanes <= total; at += kLanes) {
      __m128 col[2][4];
      for (int side = 0; side < 2; ++side) {
        const int* member = side == 0 ? pairA + at : pairB + at;
        for (int l = 0; l < kLanes; ++l) col[side][l] = _mm_loadu_ps(&shape[member[l]].position.x);
        _MM_TRANSPOSE4_PS(col[side][0], col[side][1], col[side][2], col[side][3]);
      }
      // col[side]: x, y, radius, inverse mass
      const __m128 dx = _mm_sub_ps(col[1][0], col[0][0]), dy = _mm_sub_ps(col[1][1], col[0][1]);
      const __m128 reach = _mm_add_ps(col[0][2], col[1][2]);
      const __m128 dist = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)));
      const __m128 overlap = _mm_sub_ps(reach, dist);
      _mm_storeu_ps(normalX + at, _mm_div_ps(dx, dist));
      _mm_storeu_ps(normalY + at, _mm_div_ps(dy, dist));
      _mm_storeu_ps(bias + at, _mm_min_ps(most, _mm_div_ps(_mm_mul_ps(part, _mm_max_ps(_mm_sub_ps(overlap, slop), zero)), dt)));
      _mm_storeu_ps(mass + at, _mm_div_ps(one, _mm_add_ps(col[0][3], col[1][3])));
      _mm_storeu_ps(weightA + at, col[0][3]);
      _mm_storeu_ps(weightB + at, col[1][3]);
      const int apart = _mm_movemask_ps(_mm_cmpgt_ps(dist, tiny));
      for (int l = 0; l < kLanes; ++l) {
        if (!(apart >> l & 1) || order[at + l] < 0) place(at + l);
      }
    }
  }
#endif
  for (; at < total; ++at) place(at);
}

void CrowdSeparation::SolvePairs() {
  // input: the pairs by stage with their normals and parting speeds
  // in/out: the members' velocities
  if (_pairCount == 0) return;
  const int n = static_cast<int>(_members.size());
  _velocity.resize(n + 1);
  for (int i = 0; i < n; ++i) _velocity[i] = _members[i].velocity;
  _velocity[n] = Vector2(0);
  const int total = _stageStart.back();
  // Plain pointers: the velocities written through v cannot then be taken
  // for the tables' own pointers, which would be read again at every pair.
  Vector2* const v = _velocity.data();
  const int* const pairA = _pairA.data();
  const int* const pairB = _pairB.data();
  const float* const normalX = _normalX.data();
  const float* const normalY = _normalY.data();
  const float* const bias = _bias.data();
  const float* const mass = _mass.data();
  const float* const weightA = _weightA.data();
  const float* const weightB = _weightB.data();
  float* const impulse = _impulse.data();
  for (int round = 0; round < kIterations; ++round) {
    int p = 0;
#if defined(__SSE2__)
    const __m128 zero = _mm_setzero_ps();
    for (; p < total; p += kLanes) {
      const Lanes a = Gather(v, pairA + p), b = Gather(v, pairB + p);
      const __m128 nx = _mm_loadu_ps(normalX + p), ny = _mm_loadu_ps(normalY + p);
      const __m128 closing = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(b.x, a.x), nx), _mm_mul_ps(_mm_sub_ps(b.y, a.y), ny));
      const __m128 lambda = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(bias + p), closing), _mm_loadu_ps(mass + p));
      const __m128 before = _mm_loadu_ps(impulse + p);
      const __m128 sum = _mm_max_ps(zero, _mm_add_ps(before, lambda));  // as std::max(before + lambda, 0)
      const __m128 change = _mm_sub_ps(sum, before);
      _mm_storeu_ps(impulse + p, sum);
      const __m128 la = _mm_mul_ps(change, _mm_loadu_ps(weightA + p));
      const __m128 lb = _mm_mul_ps(change, _mm_loadu_ps(weightB + p));
      Scatter(v, pairA + p, {_mm_sub_ps(a.x, _mm_mul_ps(nx, la)), _mm_sub_ps(a.y, _mm_mul_ps(ny, la))});
      Scatter(v, pairB + p, {_mm_add_ps(b.x, _mm_mul_ps(nx, lb)), _mm_add_ps(b.y, _mm_mul_ps(ny, lb))});
    }
#endif
    for (; p < total; ++p) {
      Vector2& a = v[pairA[p]];
      Vector2& b = v[pairB[p]];
      const Vector2 normal(normalX[p], normalY[p]);
      const Vector2 rel = b - a;
      const float closing = rel.x * normal.x + rel.y * normal.y;
      // The impulse that brings the parting speed to the bias, never pulling together.
      float lambda = (bias[p] - closing) * mass[p];
      const float sum = std::max(impulse[p] + lambda, 0.0f);
      lambda = sum - impulse[p];
      impulse[p] = sum;
      a -= normal * (lambda * weightA[p]);
      b += normal * (lambda * weightB[p]);
    }
  }
  for (int i = 0; i < n; ++i) _members[i].velocity = _velocity[i];
}

}  // namespace engine
