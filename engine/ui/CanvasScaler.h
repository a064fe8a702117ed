#pragma once
// Sets the scale factor of the canvas on its object: either a constant
// (pixels per canvas unit) or one that follows the screen size against a
// reference resolution, blending linearly between the width ratio and the
// height ratio by matchWidthOrHeight (0 = follow the width, 1 = the height).

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class CanvasScaler final : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  void Fields(Archive& a) override;

  ScaleMode GetScaleMode() const { return _mode; }
  void SetScaleMode(ScaleMode mode) { _mode = mode; }
  float GetConstantScaleFactor() const { return _scaleFactor; }
  void SetConstantScaleFactor(float s) { _scaleFactor = s; }
  const Vector2& GetReferenceResolution() const { return _referenceResolution; }
  void SetReferenceResolution(const Vector2& r) { _referenceResolution = r; }
  float GetMatchWidthOrHeight() const { return _match; }
  void SetMatchWidthOrHeight(float m) { _match = m; }

  // The canvas scale factor for a screen of width by height pixels.
  float ScaleFactorFor(float width, float height) const;
  // s = a + (b - a) * m', a = width / Rw, b = height / Rh, m' = m clamped to
  // [0, 1]; the reference-resolution factor whatever the mode.
  float ReferenceScaleFactor(float width, float height) const;
  static float BlendedScaleFactor(float width, float height, const Vector2& reference, float match);
  // The scaler of the element's object or its nearest parent that has one.
  static CanvasScaler* Of(const Component* element);

 private:
  ScaleMode _mode = ScaleMode::ConstantPixelSize;
  float _scaleFactor = 1.0f;
  Vector2 _referenceResolution{800, 600};
  float _match = 0.0f;
};

}  // namespace engine

HF_ENUM_NAMES(engine::CanvasScaler::ScaleMode,
              {engine::CanvasScaler::ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
              {engine::CanvasScaler::ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"});
