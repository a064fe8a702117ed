#pragma once
// Lays its children out in a grid of equal cells, filling rows first
// (startAxis Horizontal) or columns first, from the start corner. The number
// of columns follows the width that fits (Flexible) or is fixed, or the
// number of rows is fixed; the block of cells is aligned inside the padded
// rectangle by childAlignment.

#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup final : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  void Fields(Archive& a) override;

  const Vector2& GetCellSize() const { return _cellSize; }
  void SetCellSize(const Vector2& s) { _cellSize = s; }
  const Vector2& GetSpacing() const { return _spacing; }
  void SetSpacing(const Vector2& s) { _spacing = s; }
  Corner GetStartCorner() const { return _startCorner; }
  void SetStartCorner(Corner c) { _startCorner = c; }
  Axis GetStartAxis() const { return _startAxis; }
  void SetStartAxis(Axis a) { _startAxis = a; }
  Constraint GetConstraint() const { return _constraint; }
  void SetConstraint(Constraint c) { _constraint = c; }
  int GetConstraintCount() const { return _constraintCount; }
  void SetConstraintCount(int n) { _constraintCount = n < 1 ? 1 : n; }

  void SetLayout(const Rect& rect) override;

 private:
  Vector2 _cellSize{100, 100};
  Vector2 _spacing{0, 0};
  Corner _startCorner = Corner::UpperLeft;
  Axis _startAxis = Axis::Horizontal;
  Constraint _constraint = Constraint::Flexible;
  int _constraintCount = 2;
};

}  // namespace engine

HF_ENUM_NAMES(engine::GridLayoutGroup::Corner, {engine::GridLayoutGroup::Corner::UpperLeft, "UpperLeft"},
              {engine::GridLayoutGroup::Corner::UpperRight, "UpperRight"},
              {engine::GridLayoutGroup::Corner::LowerLeft, "LowerLeft"},
              {engine::GridLayoutGroup::Corner::LowerRight, "LowerRight"});
HF_ENUM_NAMES(engine::GridLayoutGroup::Axis, {engine::GridLayoutGroup::Axis::Horizontal, "Horizontal"},
              {engine::GridLayoutGroup::Axis::Vertical, "Vertical"});
HF_ENUM_NAMES(engine::GridLayoutGroup::Constraint, {engine::GridLayoutGroup::Constraint::Flexible, "Flexible"},
              {engine::GridLayoutGroup::Constraint::FixedColumnCount, "FixedColumnCount"},
              {engine::GridLayoutGroup::Constraint::FixedRowCount, "FixedRowCount"});
