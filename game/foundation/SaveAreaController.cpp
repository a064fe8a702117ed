#include "game/foundation/SaveAreaController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

void SaveAreaController::Fields(engine::Archive& a) { a.Field("_mode", _mode); }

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
  if (_mode == Mode::Fit) {
    rt->SetAnchors({area.x / width, area.y / height}, {xMax / width, yMax / height});
    return;
  }
  const engine::CanvasScaler* scaler = engine::CanvasScaler::Of(this);
  // The factor the canvas really uses (with a reference resolution: the
  // linear blend of the width and height ratios).
  const float s = scaler ? scaler->ScaleFactorFor(width, height) : 1.0f;
  if (s <= 0) return;
  rt->SetOffsetMin({-area.x / s, -area.y / s});
  rt->SetOffsetMax({(width - xMax) / s, (height - yMax) / s});
}
