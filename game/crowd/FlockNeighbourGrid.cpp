/*
 * Sorts units into a grid of cells on X and Z, giving ForEachCandidate contiguous runs to read. A
 * first scan bounds the finite included positions, which fixes the origin and the cell counts. A
 * counting sort then tallies the units per cell, turns the tallies into start offsets and puts
 * each unit in its slot. For included units _order and _placeOf end up as inverses of each other,
 * with _sorted following _order. Build switches back to naming by index, so NameByPlace has to be
 * called after it.
 */
#include "game/crowd/FlockNeighbourGrid.h"

#include <algorithm>
#include <cmath>

void FlockNeighbourGrid::Build(std::span<const engine::Vector3> positions, float cellSize,
                               std::span<const unsigned char> included) {
  _columns = _rows = 0;
  _byPlace = false;
  _cellStart.clear();
  _order.clear();
  _sorted.clear();
  const int count = static_cast<int>(positions.size());
  _placeOf.assign(count, -1);
  const bool all = included.empty();
  auto in = [&](int i) { return all || included[i] != 0; };
  int n = 0;
  float minX = INFINITY, maxX = -INFINITY, minZ = INFINITY, maxZ = -INFINITY;
  for (int i = 0; i < count; ++i) {
    if (!in(i)) continue;
    ++n;
    const engine::Vector3& p = positions[i];
    // Such a unit still counts in n because it gets a place below; it only stays out of the
    // bounds, which an infinity would stretch without end.
    if (!std::isfinite(p.x) || !std::isfinite(p.z)) continue;
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minZ = std::min(minZ, p.z);
    maxZ = std::max(maxZ, p.z);
  }
  if (n == 0) return;
  // Negated so that a not-a-number size ends up here too.
  if (!(cellSize > 0) || !std::isfinite(cellSize)) {
    // No cells: the units keep their index order, and nobody is near anybody.
    _order.reserve(n);
    for (int i = 0; i < count; ++i) {
      if (!in(i)) continue;
      _placeOf[i] = static_cast<int>(_order.size());
      _order.push_back(i);
      _sorted.push_back(positions[i]);
    }
    return;
  }
  // The bounds are still inverted when no included position was finite; a single cell then takes
  // every unit.
  if (minX > maxX) minX = maxX = minZ = maxZ = 0;

  // A few far strays must not make a huge grid: past a few cells per unit
  // the cells grow instead (the search stays correct, only less narrow).
  const double maxCells = std::max(1024.0, 4.0 * n);
  double columns = std::floor((maxX - minX) / cellSize) + 1;
  double rows = std::floor((maxZ - minZ) / cellSize) + 1;
  // With 100 units the cap is 1024: an extent of 99.5 each way at size 1 gives 100 x 100 cells,
  // size 2 gives 50 x 50, and size 4 stops at 25 x 25.
  while (columns * rows > maxCells) {
    cellSize *= 2;
    columns = std::floor((maxX - minX) / cellSize) + 1;
    rows = std::floor((maxZ - minZ) / cellSize) + 1;
  }
  _cellSize = cellSize;
  _inverseCell = 1.0f / cellSize;
  _minX = minX;
  _minZ = minZ;
  _columns = static_cast<int>(columns);
  _rows = static_cast<int>(rows);

  // The sort reads only locals, so the compiler keeps them in registers.
  const int cells = _columns * _rows;
  const int columnCount = _columns, rowCount = _rows;
  const float inverseCell = _inverseCell, originX = _minX, originZ = _minZ;
  _cellStart.assign(cells + 1, 0);
  _cellOf.resize(count);
  _order.resize(n);
  _sorted.resize(n);
  int* const cellStart = _cellStart.data();
  int* const cellOf = _cellOf.data();
  int* const order = _order.data();
  int* const placeOf = _placeOf.data();
  engine::Vector3* const sorted = _sorted.data();
  for (int i = 0; i < count; ++i) {
    if (!in(i)) {
      cellOf[i] = -1;
      continue;
    }
    const engine::Vector3& p = positions[i];
    const int cell = ClampCell((p.z - originZ) * inverseCell, rowCount) * columnCount +
                     ClampCell((p.x - originX) * inverseCell, columnCount);
    cellOf[i] = cell;
    ++cellStart[cell + 1];
  }
  // Counts sit one entry late, so the running sum yields starts: 2, 0 and 3 units, held as 0 2 0
  // 3, become 0 2 2 5, and the last cell owns places 2 to 4.
  for (int c = 0; c < cells; ++c) cellStart[c + 1] += cellStart[c];
  // The sort advances a copy, since searches still need the starts.
  _cursor.assign(_cellStart.begin(), _cellStart.end() - 1);
  int* const cursor = _cursor.data();
  for (int i = 0; i < count; ++i) {
    const int cell = cellOf[i];
    if (cell < 0) continue;
    const int k = cursor[cell]++;
    order[k] = i;
    placeOf[i] = k;
    sorted[k] = positions[i];
  }
}
