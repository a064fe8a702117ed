/*
 * Places children in two passes over one list: the first measures each child and sums the slots,
 * because alignment needs the total, and the second positions them on both axes. Width and height
 * flags are re-indexed by axis, so one loop serves rows and columns.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::Fields(Archive& a) {
  LayoutGroup::Fields(a);
  a.Field("spacing", _spacing);
  a.Field("childControlWidth", _controlWidth);
  a.Field("childControlHeight", _controlHeight);
  a.Field("childForceExpandWidth", _expandWidth);
  a.Field("childForceExpandHeight", _expandHeight);
}

void HorizontalOrVerticalLayoutGroup::SetLayout(const Rect& rect) {
  const std::vector<RectTransform*> children = LayoutChildren();
  if (children.empty()) return;
  const int main = _axis, cross = 1 - _axis;
  const Vector2 inner = InnerSize(rect);
  const bool control[2] = {_controlWidth, _controlHeight};
  const bool expand[2] = {_expandWidth, _expandHeight};
  const int n = static_cast<int>(children.size());
  // Space left after the gaps, split evenly: an inner width of 320, spacing 10 and three children
  // give (320 - 20) / 3 = 100.
  const float share = std::max(0.0f, (inner[main] - _spacing * (n - 1)) / n);

  // Sizes and slots along the main axis.
  std::vector<float> size(n), slot(n);
  float total = 0;
  for (int i = 0; i < n; ++i) {
    size[i] = control[main] ? share : children[i]->GetSize()[main];
    slot[i] = !control[main] && expand[main] ? share : size[i];
    total += slot[i];
  }
  total += _spacing * (n - 1);
  const float align[2] = {Alignment(0), Alignment(1)};
  // When the children need more than the inner size the difference is negative, so a centred block
  // overflows equally at both ends.
  float pos = LeadingPadding(main) + (inner[main] - total) * align[main];
  for (int i = 0; i < n; ++i) {
    SetChildAlongAxis(children[i], main, pos + (slot[i] - size[i]) * align[main], size[i]);
    pos += slot[i] + _spacing;
    const float c = control[cross] ? inner[cross] : children[i]->GetSize()[cross];
    SetChildAlongAxis(children[i], cross, LeadingPadding(cross) + (inner[cross] - c) * align[cross], c);
  }
}

}  // namespace engine
