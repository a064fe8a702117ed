#pragma once
// A spatial hash of the triggers' footprints, rebuilt after every step: each
// trigger is listed in every cell its bounding box covers. The cell size
// follows the triggers (about twice their mean width), so a trigger covers a
// few cells; very large ones (the ground as a trigger, a wide aura) are kept
// in a list of their own that every query sees.

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class TriggerGrid {
 public:
  // What the pair search looks at before it needs a trigger's full record:
  // kept together so that the search runs through one compact table.
  struct Item {
    int slot;  // the collider record
    Vector2 min, max;
    float yMin, yMax;
    int ownerId;
    int layer;
  };

  void Clear();
  void Add(const Item& item) { _items.push_back(item); }
  void Build();

  // Calls visit(index) for every item whose cells the box touches; an item
  // may come more than once (callers stamp what they have seen).
  template <class Visit>
  void Query(const Vector2& min, const Vector2& max, Visit&& visit) const;

  const std::vector<Item>& Items() const { return _items; }
  int Count() const { return static_cast<int>(_items.size()); }
  float CellSize() const { return _cell; }

 private:
  static constexpr int kLargeCells = 64;  // covering more than this: kept apart

  uint32_t Bucket(int cx, int cz) const {
    const uint32_t h = static_cast<uint32_t>(cx) * 73856093u ^ static_cast<uint32_t>(cz) * 19349663u;
    return h & _mask;
  }
  int CellOf(float v) const { return static_cast<int>(std::floor(v * _inverse)); }

  std::vector<Item> _items;
  std::vector<int> _large;          // item indices
  std::vector<uint32_t> _start;     // bucket -> first entry; one past the last bucket at the end
  std::vector<int> _entries;        // item indices, grouped by bucket
  std::vector<uint32_t> _scratch;   // bucket of each (item, cell) while building
  std::vector<uint32_t> _fill;      // next free entry of each bucket while building
  std::vector<int> _kept;           // items that are not large
  struct Range {
    int x0, x1, z0, z1;
  };
  std::vector<Range> _ranges;       // cells covered by each item
  float _cell = 2.0f;
  float _inverse = 0.5f;
  uint32_t _mask = 0;
};

template <class Visit>
void TriggerGrid::Query(const Vector2& min, const Vector2& max, Visit&& visit) const {
  for (int index : _large) visit(index);
  if (_entries.empty()) return;
  const int x0 = CellOf(min.x), x1 = CellOf(max.x);
  const int z0 = CellOf(min.y), z1 = CellOf(max.y);
  const long long cells = static_cast<long long>(x1 - x0 + 1) * (z1 - z0 + 1);
  if (cells > static_cast<long long>(_items.size())) {
    // A box wider than the crowd: looking at every trigger is cheaper.
    for (size_t i = 0; i < _items.size(); ++i) {
      const Item& item = _items[i];
      if (item.max.x >= min.x && item.min.x <= max.x && item.max.y >= min.y && item.min.y <= max.y) {
        visit(static_cast<int>(i));
      }
    }
    return;
  }
  for (int cz = z0; cz <= z1; ++cz) {
    for (int cx = x0; cx <= x1; ++cx) {
      const uint32_t b = Bucket(cx, cz);
      for (uint32_t e = _start[b]; e < _start[b + 1]; ++e) visit(_entries[e]);
    }
  }
}

}  // namespace engine
