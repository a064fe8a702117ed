#pragma once
// A uniform grid over the ground plane (X-Z) that narrows a flock's
// all-pairs neighbour search: units are sorted into square cells at least as
// wide as the largest rule radius, so every unit within that radius of a
// point lies in the 3 x 3 cells around it. Heights are left to the caller's
// own distance test, so the grid answers for any flock, flat or tall.
//
// The grid is rebuilt each frame from the frame's positions (counting sort,
// O(units + cells)); inside a cell units keep their index order, so a search
// visits them in the same order on every run. Reading it from many threads
// at once is safe.
//
// The sorted order is also a good order to work through the units in: a
// unit's place (its rank in that order) lies next to the places of its
// neighbours, so data laid out by place is read in short sweeps.

#include <span>
#include <vector>

#include "engine/core/Math.h"

class FlockNeighbourGrid {
 public:
  // Sorts the positions whose entry of included is non-zero (every position
  // when included is empty) into cells of cellSize. cellSize <= 0 (or no
  // positions) makes no cells: no unit is near any other, and the units keep
  // their index order.
  void Build(std::span<const engine::Vector3> positions, float cellSize,
             std::span<const unsigned char> included = {});

  // From now on ForEachCandidate names every unit by its place instead of
  // its index: the grid is then the one built over the positions laid out in
  // Order() (their own counting sort leaves them where they are). Build
  // names by index again.
  void NameByPlace() { _byPlace = true; }

  // Calls visit(m, position of m) for every unit m in the cells around
  // point (the unit standing there included): a superset of the units
  // within cellSize. The positions are the grid's own copy, laid out cell by
  // cell so that a search reads them in one sweep per row.
  template <class Visit>
  void ForEachCandidate(const engine::Vector3& point, Visit&& visit) const {
    if (_columns == 0) return;
    const int cx = Column(point.x);
    const int cz = Row(point.z);
    const int x0 = cx > 0 ? cx - 1 : 0;
    const int x1 = cx + 1 < _columns ? cx + 1 : _columns - 1;
    for (int z = cz - 1; z <= cz + 1; ++z) {
      if (z < 0 || z >= _rows) continue;
      // The cells of one row are neighbours in the sorted order.
      const int begin = _cellStart[z * _columns + x0];
      const int end = _cellStart[z * _columns + x1 + 1];
      if (_byPlace) {
        for (int k = begin; k < end; ++k) visit(k, _sorted[k]);
      } else {
        for (int k = begin; k < end; ++k) visit(_order[k], _sorted[k]);
      }
    }
  }

  // The units in the grid, in sorted order: the index of the unit at each
  // place, and its position.
  int Count() const { return static_cast<int>(_order.size()); }
  std::span<const int> Order() const { return _order; }
  std::span<const engine::Vector3> SortedPositions() const { return _sorted; }
  // The place of each unit index, -1 for a unit left out.
  std::span<const int> Places() const { return _placeOf; }

  float CellSize() const { return _cellSize; }
  int CellCount() const { return _columns * _rows; }

 private:
  int Column(float x) const { return ClampCell((x - _minX) * _inverseCell, _columns); }
  int Row(float z) const { return ClampCell((z - _minZ) * _inverseCell, _rows); }
  // The cell of count cells that a coordinate in cells falls in.
  static int ClampCell(float cell, int count) {
    // Not-a-number and far-off points land in an edge cell; the caller's
    // distance test turns them away.
    // (std::max puts not-a-number at 0; both compile without branches.)
    return static_cast<int>(std::min(std::max(0.0f, cell), static_cast<float>(count - 1)));
  }

  float _cellSize = 0;
  float _inverseCell = 0;
  float _minX = 0, _minZ = 0;
  int _columns = 0, _rows = 0;
  bool _byPlace = false;
  std::vector<int> _cellStart;  // cells + 1 entries: where each cell's units begin in _order
  std::vector<int> _order;      // unit indices, cell by cell
  std::vector<engine::Vector3> _sorted;  // their positions, in the same order
  std::vector<int> _placeOf;    // each unit's place in _order
  std::vector<int> _cellOf;     // each unit's cell
  std::vector<int> _cursor;     // while sorting: the next free place of each cell
};
