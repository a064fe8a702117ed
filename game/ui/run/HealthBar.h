#pragma once
// A health bar that follows the hero on screen: every frame it moves a share
// (_interpolation x frame delta, at most all) of the way towards the hero's
// screen position in canvas units plus _offset, so it trails the hero softly;
// every 0.1 s of game time it colours its fill and its back by the two
// gradients at the slider's value. It never writes the slider: the scene
// links it to the heads-up panel's health bar, or the panel writes both.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/ui/run/ColorGradient.h"

class IHeroStatus;

class HealthBar : public engine::Component {
 public:
  static constexpr float kColourPeriod = 0.1f;  // seconds of game time

  void Fields(engine::Archive& a) override;
  void Start() override;

  engine::Slider* GetSlider() const { return _slider.Get(); }
  // Where the bar heads for this frame: the hero's canvas position plus the offset.
  engine::Vector2 Target() const;

 private:
  engine::Routine Follow();
  engine::Routine Colour();

  engine::Ref<engine::Slider> _slider;
  ColorGradient _healthColors;
  ColorGradient _healthBackColors;
  engine::Ref<engine::Image> _healthImage;
  engine::Ref<engine::Image> _healthBackImage;
  engine::Vector2 _offset{0, 0};
  float _interpolation = 10;
  engine::Ref<engine::RectTransform> _rectTransform;
  engine::Ref<engine::Component> _player;  // the component that is the IHeroStatus
};
