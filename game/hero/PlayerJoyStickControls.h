#pragma once
// The on-screen joystick as the hero's input: once per frame it reads the
// joystick control handed over at run set-up and reports its direction raw
// as (x, y, 0), x right and y up, each -1..1. Without a joystick (the menus'
// display model, a test) the direction stays zero.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"  // complete before Archive.h reads object references
#include "engine/core/Ref.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/combat/IPlayerControls.h"

class PlayerJoyStickControls : public engine::Component, public IPlayerControls {
 public:
  void Update() override;

  void SetJoyStick(engine::FloatingJoystick* joystick) { _joystick = joystick; }
  engine::FloatingJoystick* JoyStick() const { return _joystick.Get(); }

  engine::Vector3 LastNotZeroDirection() const override { return _lastNotZeroDirection; }
  engine::Vector3 Direction() override { return _direction; }
  engine::Vector3 GlobalDirection() const override { return _globalDirection; }

 private:
  engine::Vector3 _globalDirection{0, 0, 0};
  engine::Vector3 _direction{0, 0, 0};
  engine::Vector3 _lastNotZeroDirection{0, 1, 0};
  engine::Ref<engine::FloatingJoystick> _joystick;
};
