/*
 * Two endless routines started by Start drive the bar. Follow runs each frame and eases the bar's
 * anchored position towards Target, while Colour runs on its own slower period and reads the
 * slider. They share no changing state, so neither depends on the other's timing.
 */
#include "game/ui/run/HealthBar.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/combat/IHeroStatus.h"
#include "game/ui/run/FindInScene.h"

void HealthBar::Fields(engine::Archive& a) {
  a.Field("_slider", _slider);
  a.Field("_healthColors", _healthColors);
  a.Field("_healthBackColors", _healthBackColors);
  a.Field("_healthImage", _healthImage);
  a.Field("_healthBackImage", _healthBackImage);
  a.Field("_offset", _offset);
  a.Field("_interpolation", _interpolation).Min(0.0f);
}

void HealthBar::Start() {
  _rectTransform = GetGameObject()->GetComponent<engine::RectTransform>();
  engine::Component* hero = nullptr;
  // The search hands back the component that holds the interface, because Target needs its
  // transform.
  FindInScene<IHeroStatus>(&hero);
  _player = hero;
  StartCoroutine(Follow());
  StartCoroutine(Colour());
}

engine::Vector2 HealthBar::Target() const {
  const engine::Component* player = _player.Get();
  const engine::Camera* camera = engine::Camera::Main();
  // Without a hero or camera the bar's own position is the target, so the step in Follow comes out
  // as zero.
  if (!player || !camera) return _rectTransform ? _rectTransform->GetAnchoredPosition() : engine::Vector2(0);
  const engine::Canvas* canvas = engine::Canvas::Of(this);
  const float s = canvas ? canvas->GetScaleFactor() : 1.0f;
  const engine::Vector3 p = camera->WorldToScreenPoint(player->GetTransform()->GetPosition());
  return engine::Vector2(p.x / s, p.y / s) + _offset;
}

engine::Routine HealthBar::Follow() {
  while (true) {
    if (engine::RectTransform* rect = _rectTransform.Get(); rect && _player) {
      const engine::Vector2 q = Target();
      // At 10 and a delta of 0.02 s the bar covers 0.2 of the gap; from 0.1 s on the clamp stops
      // it overshooting.
      const float k = std::clamp(_interpolation * engine::Time::DeltaTime(), 0.0f, 1.0f);
      const engine::Vector2 current = rect->GetAnchoredPosition();
      rect->SetAnchoredPosition(current + (q - current) * k);
    }
    co_await engine::NextFrame{};
  }
}

engine::Routine HealthBar::Colour() {
  while (true) {
    // A missing slider counts as a full bar.
    const float v = _slider ? _slider->GetValue() : 1.0f;
    if (_healthImage) _healthImage->SetColor(_healthColors.Evaluate(v));
    if (_healthBackImage) _healthBackImage->SetColor(_healthBackColors.Evaluate(v));
    co_await engine::WaitForSeconds{kColourPeriod};
  }
}
