/*
 * Shared steps for the concrete layout groups: collecting the children, shrinking the rectangle by
 * the padding and writing a position into a child's transform. A group's SetLayout calls these,
 * and ApplyLayout feeds it the current rectangle.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutGroup::Fields(Archive& a) {
  a.Field("padding", _padding);
  a.Field("childAlignment", _childAlignment);
}

void LayoutGroup::Awake() { RequireRectTransform(this); }

void LayoutGroup::ApplyLayout() {
  if (auto* rt = GetComponent<RectTransform>()) SetLayout(rt->GetRect());
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* child : GetTransform()->Children()) {
    GameObject* go = child->GetGameObject();
    if (!go->IsActiveSelf()) continue;
    if (auto* rt = go->GetComponent<RectTransform>()) out.push_back(rt);
  }
  return out;
}

// Changes one component of the anchors, size and position and keeps the other, so a full placement
// takes one call per axis.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
  // Anchored at the group's upper-left corner along this axis: x counts
  // rightwards from the left edge, y downwards from the top edge.
  Vector2 amin = child->GetAnchorMin(), amax = child->GetAnchorMax();
  amin[axis] = amax[axis] = axis == 0 ? 0.0f : 1.0f;
  child->SetAnchors(amin, amax);
  Vector2 size2 = child->GetSizeDelta();
  size2[axis] = size;
  child->SetSizeDelta(size2);
  Vector2 p = child->GetAnchoredPosition();
  const float pivot = child->GetPivot()[axis];
  // The position is that of the pivot. With pos 10, size 40 and pivot 0.25, x becomes 10 + 10 = 20
  // and y becomes -(10 + 30) = -40, as the pivot counts from the bottom.
  p[axis] = axis == 0 ? pos + size * pivot : -(pos + size * (1.0f - pivot));
  child->SetAnchoredPosition(p);
}

float LayoutGroup::Alignment(int axis) const {
  return axis == 0 ? HorizontalFraction(_childAlignment) : VerticalFractionFromTop(_childAlignment);
}

Vector2 LayoutGroup::InnerSize(const Rect& rect) const {
  // Padding larger than the rectangle gives zero, not a negative size.
  return Vector2(std::max(0.0f, rect.width - _padding.left - _padding.right),
                 std::max(0.0f, rect.height - _padding.top - _padding.bottom));
}

}  // namespace engine
