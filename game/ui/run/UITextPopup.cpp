#include "game/ui/run/UITextPopup.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UILayoutPass.h"

void UITextPopup::Fields(engine::Archive& a) {
  a.Field("_text", _text);
  a.Field("_outline", _outline);
  a.Field("_offsetCurve", _offsetCurve);
  a.Field("_scaleCurve", _scaleCurve);
}

void UITextPopup::Show(const engine::Vector3& worldPosition) {
  targetPosition = worldPosition;
  _startTime = engine::Time::GameTime();
  _rectTransform = GetGameObject()->GetComponent<engine::RectTransform>();
  _canvas = engine::Canvas::Of(this);
  UIBase::Show();
  Place(true);
}

const std::string& UITextPopup::Text() const {
  static const std::string kEmpty;
  return _text ? _text->GetText() : kEmpty;
}

void UITextPopup::SetText(const std::string& text) {
  if (_text) _text->SetText(text);
  if (_outline) _outline->SetText(text);
}

engine::Color UITextPopup::Color() const { return _text ? _text->GetColor() : engine::Color::White(); }

void UITextPopup::SetColor(const engine::Color& color) {
  if (_text) _text->SetColor(color);
}

namespace {

// What every number placed in one walk shares: the main camera's view and
// the canvas's scale, worked out for the first of them.
struct SharedView {
  uint64_t walk = 0;
  const engine::Camera* camera = nullptr;
  engine::CameraView view;
  const engine::Canvas* canvas = nullptr;
  float scale = 1;
};

SharedView& ViewFor(const engine::Canvas* canvas, bool fresh) {
  static SharedView shared;
  const uint64_t walk = engine::UILayoutPass::WalkSerial();
  if (fresh || shared.walk != walk || shared.canvas != canvas) {
    shared.walk = fresh ? 0 : walk;  // a number shown between walks is placed alone
    shared.camera = engine::Camera::Main();
    if (shared.camera) shared.view = shared.camera->View();
    shared.canvas = canvas;
    shared.scale = canvas ? canvas->GetScaleFactor() : 1.0f;
  }
  return shared;
}

}  // namespace

void UITextPopup::Place() { Place(false); }

void UITextPopup::Place(bool fresh) {
  const float t = engine::Time::GameTime() - _startTime;
  engine::RectTransform* rect = _rectTransform.Get();
  if (rect) {
    const SharedView& v = ViewFor(_canvas.Get(), fresh);
    if (v.camera) {
      const engine::Vector3 p = v.view.ViewportToScreen(v.view.WorldToViewport(targetPosition));
      rect->PlaceAnchoredPosition({p.x / v.scale, p.y / v.scale + _offsetCurve.Evaluate(t)});
    }
  }
  const float s = _scaleCurve.Empty() ? 1.0f : _scaleCurve.Evaluate(t);
  GetTransform()->SetLocalScale({s, s, 0});
  if (_text) _text->SetAlpha(s);
  if (_outline) _outline->SetAlpha(s);
}
