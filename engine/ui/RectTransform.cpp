/*
 * Places an element in its parent's rectangle from anchors, pivot, anchored position and size
 * delta, and keeps the Transform's local position in step. _mirror remembers the position last
 * agreed with the Transform; a difference in x or y means it was moved from outside, and Adopt or
 * SyncMirror turns that move into an anchored position. Setters therefore call Adopt before
 * changing a value and write the mirror afterwards. An element driven by a root canvas takes its
 * size and matrix from that canvas instead.
 */
#include "engine/ui/RectTransform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Archive.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::Fields(Archive& a) {
  // Content files place elements with these; an object's "position" acts as
  // the Transform's local position and, when given, wins over anchoredPosition.
  a.Field("anchorMin", _anchorMin);
  a.Field("anchorMax", _anchorMax);
  a.Field("pivot", _pivot);
  a.Field("anchoredPosition", _anchoredPosition);
  a.Field("sizeDelta", _sizeDelta);
  // Copies carry the mirror so that the copied Transform position is not
  // mistaken for a move made elsewhere.
  if (!a.IsLoading() && !a.IsSaving()) a.Field("mirror", _mirror);
}

// --- the placement model ------------------------------------------------------

RectTransform* RectTransform::GetParentRect() const {
  Transform* t = GetTransform();
  Transform* p = t ? t->GetParent() : nullptr;
  // Only the direct parent counts; a plain object in between cuts the element off from rectangles
  // higher up.
  return p ? p->GetGameObject()->GetComponent<RectTransform>() : nullptr;
}

bool RectTransform::IsDriven() const { return _drivenBy && _drivenBy->IsRootCanvas(); }

Rect RectTransform::ParentRect() const {
  if (RectTransform* p = GetParentRect()) return p->GetRect();
  return {};
}

Rect RectTransform::RectIn(const Rect& parentRect) const {
  // The anchors' span gives the stretched part and sizeDelta is added to it: in a parent 200 wide,
  // anchors 0 to 1 with a delta of -20 give 180. With pivot 0.5 the rectangle then starts at x =
  // -90, since the pivot is the local origin.
  const Vector2 size = (_anchorMax - _anchorMin) * parentRect.Size() + _sizeDelta;
  return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::GetRect() const {
  if (IsDriven()) {
    const Vector2 size = _drivenBy->GetCanvasSize();
    return {-0.5f * size.x, -0.5f * size.y, size.x, size.y};
  }
  return RectIn(ParentRect());
}

Vector2 RectTransform::LocalPivotPosition(const Rect& parentRect) const {
  // The pivot picks a point between the two anchors. For a parent from x = -100 with width 200,
  // anchors 0 and 0.5 and pivot 0.5 give 0.25, so -100 + 50 = -50, and an anchored position of 10
  // puts the pivot at -40.
  const Vector2 anchor = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
  return parentRect.Min() + parentRect.Size() * anchor + _anchoredPosition;
}

void RectTransform::Adopt() const {
  Transform* t = GetTransform();
  if (!t || IsDriven()) return;
  const Vector3& local = t->GetLocalPosition();
  // Exact comparison works because the mirror holds the very value written to or read from the
  // Transform. Depth is ignored, as anchors do not control it.
  if (local.x == _mirror.x && local.y == _mirror.y) return;
  const Rect parent = ParentRect();
  const Vector2 anchor = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
  // The inverse of LocalPivotPosition, so the element stays where the Transform was put.
  _anchoredPosition = Vector2(local.x, local.y) - (parent.Min() + parent.Size() * anchor);
  _mirror = local;
}

void RectTransform::SyncMirror(const Rect& parentRect) {
  Transform* t = GetTransform();
  if (!t) return;
  if (IsDriven()) {
    _drivenBy->SyncTransform();
    return;
  }
  const Vector3& local = t->GetLocalPosition();
  // An outside move is taken in before the position is derived again; otherwise the write below
  // would undo it.
  if (local.x != _mirror.x || local.y != _mirror.y) {
    const Vector2 anchor = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
    _anchoredPosition = Vector2(local.x, local.y) - (parentRect.Min() + parentRect.Size() * anchor);
  }
  const Vector2 p = LocalPivotPosition(parentRect);
  _mirror = Vector3(p.x, p.y, local.z);
  // The Transform is written only when something differs, and its own z is kept.
  if (_mirror != local) t->SetLocalPosition(_mirror);
}

void RectTransform::WriteMirror() {
  if (!GetTransform()) return;
  SyncMirror(ParentRect());
  // Children place themselves in this rectangle; keep their mirrors true too.
  const Rect own = GetRect();
  // The walk goes down through children that have a RectTransform; a child without one ends its
  // branch.
  for (Transform* child : GetTransform()->Children()) {
    if (auto* rt = child->GetGameObject()->GetComponent<RectTransform>()) {
      rt->SyncMirror(own);
      if (!child->Children().empty()) rt->WriteMirror();
    }
  }
}

glm::mat4 RectTransform::LocalMatrix(const Rect& parentRect) const {
  const Transform* t = GetTransform();
  const Vector2 p = LocalPivotPosition(parentRect);
  // The translation is the pivot's place, so rotation and scale turn about the pivot. Depth is
  // left out.
  glm::mat4 m = glm::translate(glm::mat4(1.0f), Vector3(p.x, p.y, 0.0f));
  m = m * glm::mat4_cast(t->GetLocalRotation());
  return glm::scale(m, t->GetLocalScale());
}

glm::mat4 RectTransform::LocalToScreen() const {
  if (IsDriven()) return _drivenBy->RootMatrix();
  Adopt();
  if (RectTransform* parent = GetParentRect()) return parent->LocalToScreen() * LocalMatrix(parent->GetRect());
  // With no parent rectangle the anchors add nothing and the anchored position is used as it is.
  return LocalMatrix(Rect{});
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  const glm::mat4 m = LocalToScreen();
  const Rect r = GetRect();
  const Vector2 pts[4] = {{r.XMin(), r.YMin()}, {r.XMin(), r.YMax()}, {r.XMax(), r.YMax()}, {r.XMax(), r.YMin()}};
  for (int i = 0; i < 4; ++i) corners[i] = Vector3(m * glm::vec4(pts[i].x, pts[i].y, 0.0f, 1.0f));
}

Rect RectTransform::GetWorldRect() const {
  Vector3 c[4];
  GetWorldCorners(c);
  // Taking the extremes of all four corners gives the bounding box, larger than the element itself
  // when it is rotated.
  Vector2 lo(c[0]), hi(c[0]);
  for (int i = 1; i < 4; ++i) {
    lo = glm::min(lo, Vector2(c[i]));
    hi = glm::max(hi, Vector2(c[i]));
  }
  return Rect::MinMax(lo, hi);
}

bool RectTransform::ScreenToLocalPoint(const Vector2& screen, Vector2& local) const {
  const glm::mat4 m = LocalToScreen();
  // The plane z = 0 of the element seen straight on: invert its 2D part.
  const float a = m[0][0], b = m[0][1], c = m[1][0], d = m[1][1];
  const float det = a * d - b * c;
  // An element scaled to zero on an axis cannot be inverted; local is then left unwritten.
  if (std::abs(det) < 1e-12f) return false;
  const float x = screen.x - m[3][0], y = screen.y - m[3][1];
  // With scale 2 and translation (100, 50), screen point (120, 60) gives offsets 20 and 10 and a
  // det of 4, so local is (10, 5).
  local = Vector2((d * x - c * y) / det, (-b * x + a * y) / det);
  return true;
}

bool RectTransform::ContainsScreenPoint(const Vector2& screen) const {
  Vector2 local;
  // Testing in local space keeps the hit exact for rotated elements, unlike a test against
  // GetWorldRect.
  return ScreenToLocalPoint(screen, local) && GetRect().Contains(local);
}

// --- setters --------------------------------------------------------------------

Vector2 RectTransform::GetAnchoredPosition() const {
  Adopt();
  return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
  Adopt();
  if (v == _anchoredPosition && GetTransform() &&
      Vector2(GetTransform()->GetLocalPosition()) == Vector2(_mirror))
    return;
  _anchoredPosition = v;
  // Children sit relative to this pivot, so only this mirror moves.
  if (GetTransform()) SyncMirror(ParentRect());
}

void RectTransform::SetAnchorMin(const Vector2& v) {
  if (v == _anchorMin) return;
  // An outside move must be converted with the old anchors; done after the change, it would give a
  // different anchored position.
  Adopt();
  _anchorMin = v;
  WriteMirror();
}

void RectTransform::SetAnchorMax(const Vector2& v) {
  if (v == _anchorMax) return;
  Adopt();
  _anchorMax = v;
  WriteMirror();
}

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
  if (min == _anchorMin && max == _anchorMax) return;
  // Setting both anchors together rewrites the children's mirrors once instead of twice.
  Adopt();
  _anchorMin = min;
  _anchorMax = max;
  WriteMirror();
}

void RectTransform::SetPivot(const Vector2& v) {
  if (v == _pivot) return;
  Adopt();
  _pivot = v;
  WriteMirror();
}

void RectTransform::SetSizeDelta(const Vector2& v) {
  if (v == _sizeDelta) return;
  Adopt();
  _sizeDelta = v;
  WriteMirror();
}

Vector2 RectTransform::GetOffsetMin() const { return GetAnchoredPosition() - _sizeDelta * _pivot; }

Vector2 RectTransform::GetOffsetMax() const {
  return GetAnchoredPosition() + _sizeDelta * (Vector2(1, 1) - _pivot);
}

void RectTransform::SetOffsetMin(const Vector2& v) {
  const Vector2 offset = v - GetOffsetMin();
  Adopt();
  _sizeDelta -= offset;
  // Moves the lower-left corner alone. With pivot 0.5, an offset of 10 shrinks the size by 10 and
  // shifts the pivot by 5, so the upper-right corner stays put.
  _anchoredPosition += offset * (Vector2(1, 1) - _pivot);
  WriteMirror();
}

void RectTransform::SetOffsetMax(const Vector2& v) {
  const Vector2 offset = v - GetOffsetMax();
  Adopt();
  _sizeDelta += offset;
  _anchoredPosition += offset * _pivot;
  WriteMirror();
}

void RectTransform::PlacePivotAt(const Vector2& parentLocal) {
  Adopt();
  // Taking the anchored position away leaves the anchor point in the parent's space, from which
  // the new position is measured.
  const Vector2 anchorPoint = LocalPivotPosition(ParentRect()) - _anchoredPosition;
  SetAnchoredPosition(parentLocal - anchorPoint);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = static_cast<int>(axis);
  const Rect parent = ParentRect();
  Vector2 delta = _sizeDelta;
  // Solves RectIn for the delta: for a size of 150 in a parent of 200 with anchors 0 to 0.5, it is
  // 150 - 100 = 50. The other axis keeps its delta.
  delta[i] = size - parent.Size()[i] * (_anchorMax[i] - _anchorMin[i]);
  SetSizeDelta(delta);
}

void RectTransform::SetParent(Transform* parent, bool keepScreenPlacement) {
  Transform* t = GetTransform();
  if (!t || parent == t->GetParent()) return;
  if (!keepScreenPlacement) {
    Adopt();
    t->SetParent(parent, false);
    // The Transform may not have taken the new parent; the placement is rewritten only if it did.
    if (t->GetParent() == parent) WriteMirror();
    return;
  }
  // Where the pivot and the rectangle are on screen now.
  const glm::mat4 before = LocalToScreen();
  const Vector2 pivotOnScreen(before[3][0], before[3][1]);
  const Vector2 size = GetRect().Size();
  t->SetParent(parent, true);  // world rotation and scale
  if (t->GetParent() != parent) return;
  auto* newParent = parent ? parent->GetGameObject()->GetComponent<RectTransform>() : nullptr;
  Rect parentRect;
  Vector2 pivotInParent = pivotOnScreen;
  if (newParent) {
    parentRect = newParent->GetRect();
    // A new parent that cannot be inverted gets the pivot at its own origin.
    if (!newParent->ScreenToLocalPoint(pivotOnScreen, pivotInParent)) pivotInParent = Vector2(0, 0);
  }
  const Vector2 anchor = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
  _anchoredPosition = pivotInParent - (parentRect.Min() + parentRect.Size() * anchor);
  // Keeps the size in local units under the new parent; with unchanged anchors only the delta can
  // absorb the difference.
  _sizeDelta = size - (_anchorMax - _anchorMin) * parentRect.Size();
  // The Transform's own result is replaced by the exact one.
  _mirror = t->GetLocalPosition();
  // The mirror was just set to the Transform's position, so this does not mistake the reparenting
  // for an outside move and overwrite the anchored position computed above.
  WriteMirror();
}

}  // namespace engine
