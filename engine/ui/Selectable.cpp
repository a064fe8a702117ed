/*
 * Turns pointer events into a state and the state into a tint on the target graphic. The pointer
 * handlers only keep two counters; Update works out the state afresh each frame and moves the tint
 * towards its colour, so a change of the switch, the groups or the colours needs no notification.
 * Enabling, disabling and destruction keep the shared list of selectables in step.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void ColorBlock::Fields(Archive& a) {
  a.Field("normalColor", normalColor);
  a.Field("highlightedColor", highlightedColor);
  a.Field("pressedColor", pressedColor);
  a.Field("disabledColor", disabledColor);
  a.Field("colorMultiplier", colorMultiplier).Range(1.0f, 5.0f);
  a.Field("fadeDuration", fadeDuration).Min(0.0f);
}

namespace {
// A function-local static is built on first use, so the list exists whatever order static objects
// are set up in.
std::vector<Selectable*>& Enabled() {
  static std::vector<Selectable*> list;
  return list;
}
void Unlist(Selectable* s) { std::erase(Enabled(), s); }
}  // namespace

const std::vector<Selectable*>& Selectable::AllSelectables() { return Enabled(); }

Selectable::~Selectable() { Unlist(this); }

void Selectable::Fields(Archive& a) {
  a.Field("interactable", _interactable);
  a.Field("navigation", _navigation);
  a.Field("transition", _transition);
  a.Field("targetGraphic", _targetGraphic);
  a.Field("colors", _colors);
}

void Selectable::Awake() {
  RequireRectTransform(this);
  if (!_targetGraphic) _targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  ApplyTint(true);
  if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
}

void Selectable::OnDisable() {
  Unlist(this);
  // Without the reset, a press or hover whose end is missed while disabled would still colour the
  // control when it is enabled again.
  _pressCount = 0;
  _hoverCount = 0;
}

bool Selectable::IsInteractable() const { return _interactable && CanvasGroup::Combined(this).interactable; }

Selectable::State Selectable::CurrentState() const {
  if (!IsInteractable()) return State::Disabled;
  if (_pressCount > 0) return State::Pressed;
  if (_hoverCount > 0) return State::Highlighted;
  return State::Normal;
}

Color Selectable::TargetTint(State s) const {
  const Color* c = &_colors.normalColor;
  if (s == State::Highlighted) c = &_colors.highlightedColor;
  if (s == State::Pressed) c = &_colors.pressedColor;
  if (s == State::Disabled) c = &_colors.disabledColor;
  const float k = _colors.colorMultiplier;
  // Alpha is multiplied too: at a multiplier of 2, the default disabled colour's 0.78 and 0.5 both
  // reach 1.
  return Color(std::min(1.0f, c->r * k), std::min(1.0f, c->g * k), std::min(1.0f, c->b * k), std::min(1.0f, c->a * k));
}

void Selectable::ApplyTint(bool instant) {
  Graphic* g = _targetGraphic.Get();
  if (!g) return;
  const Color want = _transition == Transition::ColorTint ? TargetTint(CurrentState()) : Color::White();
  if (instant || _colors.fadeDuration <= 0) {
    g->SetStateTint(want);
    _fadeFrom = _fadeTo = want;
    _fadeElapsed = _colors.fadeDuration;
    return;
  }
  // A new target restarts the fade from the tint on show, so a change halfway through does not
  // jump. With a duration of 0.1 and a frame of 0.02 seconds, the first step goes a fifth of the
  // way.
  if (!(want == _fadeTo)) {
    _fadeFrom = g->GetStateTint();
    _fadeTo = want;
    _fadeElapsed = 0;
  }
  _fadeElapsed += Time::UnscaledDeltaTime();
  const float t = std::clamp(_fadeElapsed / _colors.fadeDuration, 0.0f, 1.0f);
  auto lerp = [t](float a, float b) { return a + (b - a) * t; };
  g->SetStateTint(Color(lerp(_fadeFrom.r, _fadeTo.r), lerp(_fadeFrom.g, _fadeTo.g), lerp(_fadeFrom.b, _fadeTo.b),
                        lerp(_fadeFrom.a, _fadeTo.a)));
}

void Selectable::Update() { ApplyTint(false); }

void Selectable::OnPointerDown(PointerEventData& e) {
  if (!IsInteractable()) return;
  ++_pressCount;
}

// The floor absorbs the up of a press that was not counted, or whose count OnDisable has cleared.
void Selectable::OnPointerUp(PointerEventData& e) { _pressCount = std::max(0, _pressCount - 1); }

void Selectable::OnPointerEnter(PointerEventData& e) { ++_hoverCount; }

void Selectable::OnPointerExit(PointerEventData& e) { _hoverCount = std::max(0, _hoverCount - 1); }

}  // namespace engine
