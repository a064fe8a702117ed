#pragma once
// The base of the layout groups: it places the active children of its
// object inside its own rectangle less the padding, in sibling order, and
// aligns the block of children by childAlignment. Placed children are
// anchored at the group's upper-left corner, with their sizes in the size
// delta. The layout pass of each frame calls SetLayout before it lays out
// the children; ApplyLayout does the same at once.

#include <vector>

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;

// Padding in canvas units.
struct RectOffset {
  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;
  void Fields(Archive& a) {
    a.Field("left", left);
    a.Field("right", right);
    a.Field("top", top);
    a.Field("bottom", bottom);
  }
};

class LayoutGroup : public Component {
 public:
  void Fields(Archive& a) override;
  void Awake() override;

  const RectOffset& GetPadding() const { return _padding; }
  void SetPadding(const RectOffset& p) { _padding = p; }
  TextAnchor GetChildAlignment() const { return _childAlignment; }
  void SetChildAlignment(TextAnchor a) { _childAlignment = a; }

  // Places the children for the group's own rectangle (canvas units,
  // relative to its pivot).
  virtual void SetLayout(const Rect& rect) = 0;
  void ApplyLayout();

 protected:
  // The children that take part: active, with a RectTransform, in order.
  std::vector<RectTransform*> LayoutChildren() const;
  // Places a child along one axis: pos from the group's left (x) or top (y)
  // edge to the child's near edge, and its size.
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
  // Alignment fraction along an axis (x: from the left, y: from the top).
  float Alignment(int axis) const;
  // The rectangle less the padding, and its size.
  Vector2 InnerSize(const Rect& rect) const;
  // The leading padding along an axis (left or top).
  float LeadingPadding(int axis) const { return axis == 0 ? _padding.left : _padding.top; }

  RectOffset _padding;
  TextAnchor _childAlignment = TextAnchor::UpperLeft;
};

}  // namespace engine
