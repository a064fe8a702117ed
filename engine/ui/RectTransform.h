#pragma once
// The placement of an interface element inside its parent's rectangle, in
// the anchored-rectangle model: anchors (fractions of the parent's rectangle,
// min and max), a pivot (fraction of its own rectangle), the anchored
// position (pivot relative to the anchor reference point) and the size delta
// (size beyond the anchors' span). Units are canvas units; the root canvas
// maps them to screen pixels (y up, origin bottom-left) by its scale factor.
//
// It sits beside the object's Transform, whose local rotation and scale it
// uses as they are. The Transform's local position mirrors the pivot's place
// relative to the parent's pivot, so Transform::GetPosition() of an element
// reads screen pixels. The mirror is written by every setter here and by the
// layout pass each frame; a write to the Transform from elsewhere (SetPosition,
// SetParent keeping world placement, Instantiate at a position) is taken up
// into the anchored position at the next read.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

#include <glm/mat4x4.hpp>

namespace engine {

class Canvas;

class RectTransform final : public Component {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  void Fields(Archive& a) override;

  const Vector2& GetAnchorMin() const { return _anchorMin; }
  void SetAnchorMin(const Vector2& v);
  const Vector2& GetAnchorMax() const { return _anchorMax; }
  void SetAnchorMax(const Vector2& v);
  void SetAnchors(const Vector2& min, const Vector2& max);
  const Vector2& GetPivot() const { return _pivot; }
  void SetPivot(const Vector2& v);
  Vector2 GetAnchoredPosition() const;
  void SetAnchoredPosition(const Vector2& v);
  // Sets the anchored position and leaves the Transform mirror as it is:
  // for a placer (see UILayoutPass), whose walk refreshes the mirror next,
  // or, under a FloatingLayer, never reads it.
  void PlaceAnchoredPosition(const Vector2& v) { _anchoredPosition = v; }
  const Vector2& GetSizeDelta() const { return _sizeDelta; }
  void SetSizeDelta(const Vector2& v);
  // Lower-left and upper-right corners relative to the anchors' corners.
  Vector2 GetOffsetMin() const;
  void SetOffsetMin(const Vector2& v);
  Vector2 GetOffsetMax() const;
  void SetOffsetMax(const Vector2& v);
  // Moves the element so that its pivot lies at a point of the parent's
  // rectangle space (canvas units, relative to the parent's pivot).
  void PlacePivotAt(const Vector2& parentLocal);
  // Sets the size along one axis, keeping the anchors (and the pivot's place).
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // Own rectangle in canvas units, relative to the pivot.
  Rect GetRect() const;
  Vector2 GetSize() const { return GetRect().Size(); }
  // Own rectangle space -> screen pixels (y up), through parents, rotation and scale.
  glm::mat4 LocalToScreen() const;
  // Corners in screen pixels: lower-left, upper-left, upper-right, lower-right.
  void GetWorldCorners(Vector3 corners[4]) const;
  // The screen-pixel bounds of the corners.
  Rect GetWorldRect() const;
  // A screen point in own rectangle space; false when the element is
  // collapsed (zero scale) so that no point maps back.
  bool ScreenToLocalPoint(const Vector2& screen, Vector2& local) const;
  bool ContainsScreenPoint(const Vector2& screen) const;

  // Moves the element under parent (null: the scene's root). With
  // keepScreenPlacement the element keeps its place, size, rotation and scale
  // on screen; otherwise it keeps its anchors, anchored position and size delta.
  void SetParent(Transform* parent, bool keepScreenPlacement = true);
  // The RectTransform of the parent object, if any.
  RectTransform* GetParentRect() const;

  // True when this is a root canvas's rectangle, which covers the screen.
  bool IsDriven() const;

  // --- used by Canvas and the layout pass ---
  void SetDrivenBy(Canvas* canvas) { _drivenBy = canvas; }
  Canvas* GetDrivenBy() const { return _drivenBy; }
  // Local position of the pivot relative to the parent's pivot, for a parent
  // rectangle (relative to the parent's pivot).
  Vector2 LocalPivotPosition(const Rect& parentRect) const;
  // Own rectangle for a parent rectangle.
  Rect RectIn(const Rect& parentRect) const;
  // Writes the Transform mirror for a parent rectangle; takes up a foreign
  // write first.
  void SyncMirror(const Rect& parentRect);
  // Local matrix (pivot translation, Transform rotation and scale) for a
  // parent rectangle.
  glm::mat4 LocalMatrix(const Rect& parentRect) const;

 private:
  Rect ParentRect() const;
  // Takes up a write to the Transform's local position made elsewhere.
  void Adopt() const;
  void WriteMirror();

  Vector2 _anchorMin{0.5f, 0.5f};
  Vector2 _anchorMax{0.5f, 0.5f};
  Vector2 _pivot{0.5f, 0.5f};
  mutable Vector2 _anchoredPosition{0, 0};
  Vector2 _sizeDelta{100, 100};
  // What this component last wrote into the Transform's local position; a
  // different value there means someone else moved the Transform.
  mutable Vector3 _mirror{0, 0, 0};
  Canvas* _drivenBy = nullptr;
};

}  // namespace engine
