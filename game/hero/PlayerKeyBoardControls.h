#pragma once
// The keyboard as the hero's input: once per frame it reads the raw axes
// "Horizontal" and "Vertical" (-1, 0 or 1, no smoothing) and reports them as
// (x, y, 0), x right and y up.

#include "engine/core/Component.h"
#include "game/combat/IPlayerControls.h"

class PlayerKeyBoardControls : public engine::Component, public IPlayerControls {
 public:
  void Update() override;

  engine::Vector3 LastNotZeroDirection() const override { return _lastNotZeroDirection; }
  engine::Vector3 Direction() override { return _direction; }
  engine::Vector3 GlobalDirection() const override { return _globalDirection; }

 private:
  engine::Vector3 _globalDirection{0, 0, 0};
  engine::Vector3 _direction{0, 0, 0};
  engine::Vector3 _lastNotZeroDirection{0, 1, 0};
};
