#pragma once
// Lays children out in one row (horizontal) or one column (vertical) with
// spacing between them. Along the row, each child takes its own size, or an
// equal share of the space when the group controls that size; with force
// expand and no control, each child sits in an equal slot, aligned within
// it. Across the row, a controlled child fills the inner height (width),
// otherwise it keeps its size and is aligned.

#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  void Fields(Archive& a) override;

  float GetSpacing() const { return _spacing; }
  void SetSpacing(float s) { _spacing = s; }
  bool GetChildControlWidth() const { return _controlWidth; }
  void SetChildControlWidth(bool on) { _controlWidth = on; }
  bool GetChildControlHeight() const { return _controlHeight; }
  void SetChildControlHeight(bool on) { _controlHeight = on; }
  bool GetChildForceExpandWidth() const { return _expandWidth; }
  void SetChildForceExpandWidth(bool on) { _expandWidth = on; }
  bool GetChildForceExpandHeight() const { return _expandHeight; }
  void SetChildForceExpandHeight(bool on) { _expandHeight = on; }

  void SetLayout(const Rect& rect) override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(int axis) : _axis(axis) {}

 private:
  int _axis;  // 0: a row, 1: a column
  float _spacing = 0;
  bool _controlWidth = false;
  bool _controlHeight = false;
  bool _expandWidth = false;
  bool _expandHeight = false;
};

}  // namespace engine
