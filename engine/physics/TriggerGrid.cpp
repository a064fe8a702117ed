/*
 * Turns the items added since the last Clear into the table that Query reads: item indices grouped
 * by hash bucket, laid end to end in one array. The order is Clear, Add, then Build, because items
 * added later are in no bucket until Build runs again.
 */
#include "engine/physics/TriggerGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {

void TriggerGrid::Clear() {
  _items.clear();
  _large.clear();
  _entries.clear();
}

void TriggerGrid::Build() {
  // input: _items
  // output: _entries grouped by bucket (a counting sort), _start, _large
  _large.clear();
  _entries.clear();
  _kept.clear();
  // _start and _mask keep their old values here; Query stops at the empty _entries before it reads
  // them.
  if (_items.empty()) return;
  double width = 0;
  for (const Item& item : _items) width += (item.max.x - item.min.x) + (item.max.y - item.min.y);
  // Boxes of 1 by 1 add 2 each, so the cell is 2, twice their width. The lower bound keeps
  // _inverse finite when every box is a point.
  _cell = std::clamp(static_cast<float>(width / _items.size()), 0.5f, 16.0f);  // 2 x mean of the half-sums
  _inverse = 1.0f / _cell;

  _ranges.resize(_items.size());
  size_t cellCount = 0;
  for (size_t i = 0; i < _items.size(); ++i) {
    const Item& item = _items[i];
    Range& r = _ranges[i];
    r.x0 = CellOf(item.min.x);
    r.x1 = CellOf(item.max.x);
    r.z0 = CellOf(item.min.y);
    r.z1 = CellOf(item.max.y);
    const long long cells = static_cast<long long>(r.x1 - r.x0 + 1) * (r.z1 - r.z0 + 1);
    if (cells > kLargeCells) {
      _large.push_back(static_cast<int>(i));
    } else {
      _kept.push_back(static_cast<int>(i));
      cellCount += static_cast<size_t>(cells);
    }
  }
  uint32_t buckets = 64;
  while (buckets < cellCount) buckets <<= 1;
  _mask = buckets - 1;
  // Counts go in one place up, so that the running sum leaves each bucket's first entry at its own
  // index: counts 2, 0, 3 become 0, 2, 2, 5.
  _start.assign(buckets + 1, 0);
  _scratch.clear();
  for (int i : _kept) {
    const Range& r = _ranges[i];
    for (int cz = r.z0; cz <= r.z1; ++cz) {
      for (int cx = r.x0; cx <= r.x1; ++cx) {
        const uint32_t b = Bucket(cx, cz);
        _scratch.push_back(b);
        ++_start[b + 1];
      }
    }
  }
  for (uint32_t b = 0; b < buckets; ++b) _start[b + 1] += _start[b];
  _entries.resize(_scratch.size());
  _fill.assign(_start.begin(), _start.end() - 1);
  size_t k = 0;
  for (int i : _kept) {
    const Range& r = _ranges[i];
    const int cells = (r.x1 - r.x0 + 1) * (r.z1 - r.z0 + 1);
    // _scratch is read back in the order it was written, so both passes must walk _kept and the
    // cells alike.
    for (int c = 0; c < cells; ++c) _entries[_fill[_scratch[k++]]++] = i;
  }
}

}  // namespace engine
