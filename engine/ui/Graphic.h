#pragma once
// The base of every drawn interface element (Image, RawImage, Text): a
// colour with alpha and whether it catches the pointer. It fills its own
// RectTransform's rectangle. What it draws is multiplied by the tint of a
// Selectable's colour state and by the alpha of its canvas groups; the colour
// that game code sets is kept apart from both.

#include <glm/mat4x4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform;
class UIBatch;
class UIResources;

// What a Graphic needs to draw itself, worked out by the layout pass.
struct GraphicContext {
  glm::mat4 toScreen{1.0f};  // own rectangle space -> screen pixels, y up
  Rect rect;                 // own rectangle, canvas units, relative to the pivot
  Color color;               // colour x state tint x canvas-group alpha
  float canvasScale = 1;     // screen pixels per canvas unit of the root canvas
  UIResources* resources = nullptr;
};

class Graphic : public Component {
 public:
  void Fields(Archive& a) override;
  void Awake() override;

  const Color& GetColor() const { return _color; }
  void SetColor(const Color& c) { _color = c; }
  float GetAlpha() const { return _color.a; }
  void SetAlpha(float a) { _color.a = a; }
  bool IsRaycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool on) { _raycastTarget = on; }
  const Color& GetStateTint() const { return _stateTint; }
  void SetStateTint(const Color& c) { _stateTint = c; }

  RectTransform* GetRectTransform() const;

  // Adds this element's triangles to the batch.
  virtual void Populate(UIBatch& batch, const GraphicContext& context) = 0;
  // Whether a point of the own rectangle (relative to the pivot) catches the
  // pointer; the whole rectangle by default.
  virtual bool HitTest(const Vector2& local, const Rect& rect) const { return rect.Contains(local); }

 private:
  Color _color = Color::White();
  Color _stateTint = Color::White();
  bool _raycastTarget = true;
};

// The RectTransform of a component's object, added when missing (interface
// components always sit on one).
RectTransform* RequireRectTransform(Component* component);

}  // namespace engine
