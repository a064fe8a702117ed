#include "game/ui/menu/PreviewViewport.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"

void PreviewViewport::Fields(engine::Archive& a) { a.Field("_area", _area); }

void PreviewViewport::Apply() {
  auto* camera = GetComponent<engine::Camera>();
  const engine::RectTransform* area = _area.Get();
  const float w = static_cast<float>(engine::Screen::Width());
  const float h = static_cast<float>(engine::Screen::Height());
  if (!camera || !area || w <= 0 || h <= 0) return;
  // Screen pixels, y up, as the viewport counts them; kept on the screen.
  const engine::Rect r = area->GetWorldRect();
  const float x0 = std::clamp(r.XMin() / w, 0.0f, 1.0f), x1 = std::clamp(r.XMax() / w, 0.0f, 1.0f);
  const float y0 = std::clamp(r.YMin() / h, 0.0f, 1.0f), y1 = std::clamp(r.YMax() / h, 0.0f, 1.0f);
  if (x1 - x0 <= 0 || y1 - y0 <= 0) return;  // collapsed: keep the last one
  camera->SetViewportRect({x0, y0, x1 - x0, y1 - y0});
}
