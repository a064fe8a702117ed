#include "game/ui/run/UITextPopup.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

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
  LateUpdate();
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

void UITextPopup::LateUpdate() {
  const float t = engine::Time::GameTime() - _startTime;
  engine::RectTransform* rect = _rectTransform.Get();
  engine::Camera* camera = engine::Camera::Main();
  if (rect && camera) {
    const engine::Canvas* canvas = _canvas.Get();
    const float scale = canvas ? canvas->GetScaleFactor() : 1.0f;
    const engine::Vector3 p = camera->WorldToScreenPoint(targetPosition);
    rect->SetAnchoredPosition({p.x / scale, p.y / scale + _offsetCurve.Evaluate(t)});
  }
  const float s = _scaleCurve.Empty() ? 1.0f : _scaleCurve.Evaluate(t);
  GetTransform()->SetLocalScale({s, s, 0});
  if (_text) _text->SetAlpha(s);
  if (_outline) _outline->SetAlpha(s);
}
