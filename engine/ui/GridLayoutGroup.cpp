/*
 * Arranges the layout children in a grid of equal cells. SetLayout first settles the column and
 * row counts from the constraint or the room available, then aligns the whole block inside the
 * padding, and finally turns each child's index into a cell, mirrored for the starting corner.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

void GridLayoutGroup::Fields(Archive& a) {
  LayoutGroup::Fields(a);
  a.Field("cellSize", _cellSize);
  a.Field("spacing", _spacing);
  a.Field("startCorner", _startCorner);
  a.Field("startAxis", _startAxis);
  a.Field("constraint", _constraint);
  a.Field("constraintCount", _constraintCount).Min(1);
}

void GridLayoutGroup::SetLayout(const Rect& rect) {
  const std::vector<RectTransform*> children = LayoutChildren();
  const int n = static_cast<int>(children.size());
  if (n == 0) return;
  const Vector2 inner = InnerSize(rect);
  // How many cells fit along an axis (at least one).
  auto fits = [&](int axis) {
    // Cells have one gap fewer than their number, so one spacing is added to the room before
    // dividing: 320 units with cells of 100 and gaps of 10 give 330 / 110 = 3. The 0.001 keeps
    // rounding from losing a cell that fits exactly.
    const float step = _cellSize[axis] + _spacing[axis];
    // Avoids dividing by zero or a negative step; all children then go on one line.
    if (step <= 0) return n;
    return std::max(1, static_cast<int>(std::floor((inner[axis] + _spacing[axis] + 0.001f) / step)));
  };
  int cols = 1, rows = 1;
  auto ceilDiv = [](int a, int b) { return (a + b - 1) / b; };
  if (_constraint == Constraint::FixedColumnCount) {
    // Capped at the child count so that empty columns do not widen the block being aligned: 2
    // children with a count of 3 make 2 columns and 1 row.
    cols = std::min(_constraintCount, n);
    rows = ceilDiv(n, _constraintCount);
  } else if (_constraint == Constraint::FixedRowCount) {
    rows = std::min(_constraintCount, n);
    cols = ceilDiv(n, _constraintCount);
  } else if (_startAxis == Axis::Horizontal) {
    cols = std::min(fits(0), n);
    rows = ceilDiv(n, cols);
  } else {
    rows = std::min(fits(1), n);
    cols = ceilDiv(n, rows);
  }
  const Vector2 block(cols * _cellSize.x + (cols - 1) * _spacing.x, rows * _cellSize.y + (rows - 1) * _spacing.y);
  const Vector2 start(LeadingPadding(0) + (inner.x - block.x) * Alignment(0),
                      LeadingPadding(1) + (inner.y - block.y) * Alignment(1));
  const bool fromRight = _startCorner == Corner::UpperRight || _startCorner == Corner::LowerRight;
  const bool fromBottom = _startCorner == Corner::LowerLeft || _startCorner == Corner::LowerRight;
  for (int i = 0; i < n; ++i) {
    int x, y;
    if (_startAxis == Axis::Horizontal) {
      x = i % cols;
      y = i / cols;
    } else {
      x = i / rows;
      y = i % rows;
    }
    // Mirrors the column, so with 4 columns, index 5 moves from column 1 to column 2, and a short
    // last row lies against the right side.
    if (fromRight) x = cols - 1 - x;
    if (fromBottom) y = rows - 1 - y;
    SetChildAlongAxis(children[i], 0, start.x + x * (_cellSize.x + _spacing.x), _cellSize.x);
    SetChildAlongAxis(children[i], 1, start.y + y * (_cellSize.y + _spacing.y), _cellSize.y);
  }
}

}  // namespace engine
