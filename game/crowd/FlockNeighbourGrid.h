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

#include <span>
#include <vector>

#include "engine/core/Math.h"

class FlockNeighbourGrid {
 public:
  // cellSize <= 0 (or no positions) leaves the grid empty: no unit is near any other.
  void Build(std::span<const engine::Vector3> positions, float cellSize);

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
      for (int k = begin; k < end; ++k) visit(_order[k], _sorted[k]);
    }
  }

  float CellSize() const { return _cellSize; }
  int CellCount() const { return _columns * _rows; }

 private:
  int Column(float x) const { return Clamp(x - _minX, _columns); }
  int Row(float z) const { return Clamp(z - _minZ, _rows); }
  int Clamp(float offset, int count) const;

  float _cellSize = 0;
  float _inverseCell = 0;
  float _minX = 0, _minZ = 0;
  int _columns = 0, _rows = 0;
  std::vector<int> _cellStart;  // cells + 1 entries: where each cell's units begin in _order
  std::vector<int> _order;      // unit indices, cell by cell
  std::vector<engine::Vector3> _sorted;  // their positions, in the same order
  std::vector<int> _cellOf;     // each unit's cell
  std::vector<int> _cursor;     // while sorting: the next free place of each cell
};
