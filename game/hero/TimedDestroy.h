#pragma once
// Removes its scene object a set time after it became active: for effects
// that are made, not pooled (the hero's level-up flash). The time is real
// seconds by default, so an effect made just before the run freezes plays
// out behind the level-up screen; with _gameTime it waits in game time.

#include "engine/core/Component.h"

class TimedDestroy : public engine::Component {
 public:
  void Fields(engine::Archive& a) override;
  void OnEnable() override;

 private:
  engine::Routine DestroyLater();

  float _lifeTime = 1;  // seconds
  bool _gameTime = false;
};
