#include "game/foundation/SaveAreaController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

void SaveAreaController::Fields(engine::Archive& a) {
  a.Field("_mode", _mode);
  a.Field("_minSize", _minSize);  // 0 or less on an axis: no minimum
  a.Field("_backdrop", _backdrop);
}

float SaveAreaController::CanvasScale(float width, float height) const {
  const engine::CanvasScaler* scaler = engine::CanvasScaler::Of(this);
  // With a reference resolution: the linear blend of the width and height ratios.
  return scaler ? scaler->ScaleFactorFor(width, height) : 1.0f;
}

void SaveAreaController::Start() {
  Apply(engine::Screen::SafeArea(), static_cast<float>(engine::Screen::Width()),
        static_cast<float>(engine::Screen::Height()));
}

void SaveAreaController::Apply(const engine::Vector4& area, float width, float height) {
  auto* rt = GetComponent<engine::RectTransform>();
  if (!rt) {
    engine::Log::Error("SaveAreaController on " + GetGameObject()->GetName() + " needs a RectTransform");
    return;
  }
  if (width <= 0 || height <= 0) return;
  const float xMax = area.x + area.z;
  const float yMax = area.y + area.w;
  const float s = CanvasScale(width, height);
  if (_mode == Mode::Fit) {
    rt->SetAnchors({area.x / width, area.y / height}, {xMax / width, yMax / height});
    if (s <= 0) return;
    // The safe area in canvas units, and the uniform scale that gives the
    // contents their minimum room.
    const engine::Vector2 safe(area.z / s, area.w / s);
    float k = 1;
    if (_minSize.x > 0 && safe.x > 0) k = std::min(k, safe.x / _minSize.x);
    if (_minSize.y > 0 && safe.y > 0) k = std::min(k, safe.y / _minSize.y);
    if (k < 1) {
      rt->SetPivot({0.5f, 0.5f});
      rt->SetAnchoredPosition({0, 0});
      rt->SetSizeDelta(safe / k - safe);
      GetTransform()->SetLocalScale({k, k, 1});
    }
    if (engine::RectTransform* backdrop = _backdrop.Get()) {
      const float u = s * k;  // screen pixels per unit of this rectangle
      backdrop->SetAnchors({0, 0}, {1, 1});
      backdrop->SetOffsetMin({-area.x / u, -area.y / u});
      backdrop->SetOffsetMax({(width - xMax) / u, (height - yMax) / u});
    }
    return;
  }
  if (s <= 0) return;
  rt->SetOffsetMin({-area.x / s, -area.y / s});
  rt->SetOffsetMax({(width - xMax) / s, (height - yMax) / s});
}
