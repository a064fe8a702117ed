/*
 * Puts a number at a world point by one of two routes, chosen in Show. With a layer, Show samples
 * the curves and labels into a style and adds a record carrying the point, start time, text and
 * colour; Withdraw takes that record out on disable or destroy. Without one, Place works on the
 * object's own rectangle and labels. _number links the object to its record: the setters write the
 * labels and, while it is non-zero, the record too.
 */
#include "game/ui/run/UITextPopup.h"

#include <algorithm>
#include <cmath>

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

namespace {

// The curve in a table of 1/240 s steps (at most 1024 samples), so that a
// layer reads thousands of numbers' curves without a search per number.
engine::SampledCurve Sample(const AnimationCurve& curve, bool emptyIsOne) {
  engine::SampledCurve out;
  if (curve.Empty()) {
    // An empty offset curve becomes a single zero, so no rise; an empty scale curve returns the
    // table as constructed.
    if (!emptyIsOne) out.values = {0.0f};
    return out;
  }
  constexpr float kStep = 1.0f / 240.0f;
  constexpr int kMaxSamples = 1024;
  const float duration = std::max(curve.Duration(), 0.0f);
  // A 0.01 s curve gives ceil(2.4) + 1 = 4 samples, 1/300 s apart, so the last one falls on the
  // end. A 10 s curve stops at 1024 samples with a step of 10/1023 s. A duration of zero gives one
  // sample, and the step is then 1 to avoid dividing by zero.
  const int count = std::min(kMaxSamples, static_cast<int>(std::ceil(duration / kStep)) + 1);
  out.step = count > 1 ? duration / static_cast<float>(count - 1) : 1.0f;
  out.values.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) out.values[static_cast<size_t>(i)] = curve.Evaluate(i * out.step);
  return out;
}

// Every number made from one template has the same curves, and new ones
// are made while a crowd is being hit: each distinct curve is sampled once.
engine::SampledCurve SampleOnce(const AnimationCurve& curve, bool emptyIsOne) {
  struct Known {
    std::vector<engine::Vector2> keys;
    bool smooth;
    bool emptyIsOne;
    engine::SampledCurve table;
  };
  static std::vector<Known> known;
  constexpr size_t kMaxKnown = 32;  // past that (curves edited live), sampled each time
  for (const Known& k : known) {
    // The flag belongs to the key because an empty curve yields different tables for offset and
    // for scale.
    if (k.emptyIsOne == emptyIsOne && k.smooth == curve.Smooth() && k.keys == curve.Keys()) return k.table;
  }
  engine::SampledCurve table = Sample(curve, emptyIsOne);
  if (known.size() < kMaxKnown) known.push_back({curve.Keys(), curve.Smooth(), emptyIsOne, table});
  return table;
}

}  // namespace

engine::FloatingNumbers::Style UITextPopup::MakeStyle() const {
  engine::FloatingNumbers::Style style;
  style.rise = SampleOnce(_offsetCurve, false);
  style.scale = SampleOnce(_scaleCurve, true);
  const auto* rect = GetGameObject()->GetComponent<engine::RectTransform>();
  // Its own rectangle about its pivot, and the labels' within it.
  const engine::Rect own = rect ? rect->RectIn(engine::Rect()) : engine::Rect();
  auto label = [&](const engine::Text* text, bool tinted) {
    engine::FloatingNumbers::Label l;
    l.font = text->GetFont();
    l.fontSize = text->GetFontSize();
    l.color = text->GetColor();
    l.tinted = tinted;
    l.alignment = text->GetAlignment();
    l.rect = own;
    const engine::GameObject* go = text->GetGameObject();
    if (go != GetGameObject()) {
      if (const auto* r = go->GetComponent<engine::RectTransform>()) {
        const engine::Rect inner = r->RectIn(own);
        const glm::mat4 m = r->LocalMatrix(own);
        // A label on a child is moved by the translation column of its matrix: inner.x = -20 with
        // a shift of 5 gives -15.
        l.rect = engine::Rect(inner.x + m[3][0], inner.y + m[3][1], inner.width, inner.height);
      }
    }
    style.labels.push_back(l);
  };
  auto shown = [](const engine::Text* t) { return t && t->IsEnabled() && t->GetGameObject()->IsActiveSelf(); };
  if (shown(_outline.Get()) && _outline.Get() != _text.Get()) label(_outline.Get(), false);
  if (shown(_text.Get())) label(_text.Get(), true);
  return style;
}

void UITextPopup::Show(const engine::Vector3& worldPosition) {
  targetPosition = worldPosition;
  _startTime = engine::Time::GameTime();
  // The flag, not a null check, ends the search, so a number with no layer does not look again at
  // each show.
  if (!_layerSought) {
    _layerSought = true;
    _layer = engine::FloatingNumbers::Of(this);
    _rectTransform = GetGameObject()->GetComponent<engine::RectTransform>();
    _canvas = engine::Canvas::Of(this);
  }
  UIBase::Show();
  if (engine::FloatingNumbers* layer = _layer.Get()) {
    if (_style < 0) _style = layer->StyleId(MakeStyle());
    // A number shown again while still up drops its old record first; _number holds one id, so the
    // older record could no longer be withdrawn.
    layer->Remove(_number);
    _number = layer->Add(targetPosition, _startTime, Text(), Color(), _style);
    return;
  }
  Place(true);
}

void UITextPopup::Withdraw() {
  // Zero means no record, so OnDestroy after OnDisable does nothing more.
  if (_number == 0) return;
  if (engine::FloatingNumbers* layer = _layer.Get()) layer->Remove(_number);
  _number = 0;
}

void UITextPopup::OnDisable() { Withdraw(); }

void UITextPopup::OnDestroy() { Withdraw(); }

const std::string& UITextPopup::Text() const {
  // Static, because the reference returned must outlive the call.
  static const std::string kEmpty;
  return _text ? _text->GetText() : kEmpty;
}

void UITextPopup::SetText(const std::string& text) {
  if (_text) _text->SetText(text);
  if (_outline) _outline->SetText(text);
  if (_number && _layer) _layer->SetText(_number, text);
}

engine::Color UITextPopup::Color() const { return _text ? _text->GetColor() : engine::Color::White(); }

void UITextPopup::SetColor(const engine::Color& color) {
  // The outline keeps its own colour.
  if (_text) _text->SetColor(color);
  if (_number && _layer) _layer->SetColor(_number, color);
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
  // Worked out again for a new walk, another canvas or a fresh request. The one shared object is
  // overwritten then, so a result must not be kept across calls.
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
      // Screen pixels are divided by the canvas scale before the rise is added, so the rise is in
      // canvas units: a point at (960, 540) with scale 2 and a rise of 30 lands at (480, 300).
      rect->PlaceAnchoredPosition({p.x / v.scale, p.y / v.scale + _offsetCurve.Evaluate(t)});
    }
  }
  const float s = _scaleCurve.Empty() ? 1.0f : _scaleCurve.Evaluate(t);
  GetTransform()->SetLocalScale({s, s, 0});
  if (_text) _text->SetAlpha(s);
  if (_outline) _outline->SetAlpha(s);
}
