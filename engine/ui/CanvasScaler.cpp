/*
 * Works out how many screen pixels one canvas unit covers. ScaleFactorFor picks the constant or
 * the blended factor by mode and applies a lower limit to either.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// A scale of 0 would collapse the canvas and make every inverse infinite.
constexpr float kMinScale = 1e-4f;
}  // namespace

void CanvasScaler::Fields(Archive& a) {
  a.Field("uiScaleMode", _mode);
  a.Field("scaleFactor", _scaleFactor).Min(kMinScale);
  a.Field("referenceResolution", _referenceResolution);
  // A bad resolution is reported while loading, then each side is raised to at least 1 so that
  // loading can go on.
  if (a.IsLoading() && (_referenceResolution.x <= 0 || _referenceResolution.y <= 0)) {
    a.Error(a.FieldPath("referenceResolution"), "both sides must be above 0");
    _referenceResolution = glm::max(_referenceResolution, Vector2(1, 1));
  }
  a.Field("matchWidthOrHeight", _match).Range(0.0f, 1.0f);
}

float CanvasScaler::BlendedScaleFactor(float width, float height, const Vector2& reference, float match) {
  // For a 1600 by 600 screen against 800 by 600, a is 2 and b is 1, so a match of 0.5 gives 1.5.
  const float a = width / std::max(reference.x, 1e-6f);
  const float b = height / std::max(reference.y, 1e-6f);
  const float m = std::clamp(match, 0.0f, 1.0f);
  return a + (b - a) * m;
}

float CanvasScaler::ReferenceScaleFactor(float width, float height) const {
  return BlendedScaleFactor(width, height, _referenceResolution, _match);
}

float CanvasScaler::ScaleFactorFor(float width, float height) const {
  const float s = _mode == ScaleMode::ConstantPixelSize ? _scaleFactor : ReferenceScaleFactor(width, height);
  // The setter does not limit the constant factor, so the floor is applied here too; Canvas
  // divides by this result.
  return std::max(s, kMinScale);
}

CanvasScaler* CanvasScaler::Of(const Component* element) {
  for (Transform* t = element ? element->GetTransform() : nullptr; t; t = t->GetParent()) {
    if (auto* s = t->GetGameObject()->GetComponent<CanvasScaler>()) return s;
  }
  return nullptr;
}

}  // namespace engine
