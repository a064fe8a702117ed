#pragma once
// The hero's steering: the joystick whenever it is off centre, the keyboard
// otherwise, turned into a world direction on the ground plane relative to
// the main camera (device x along the camera's right, device y along its
// forward, height dropped, then normalised; zero stays zero). Every read of
// Direction recomputes; GlobalDirection is the raw device direction chosen
// by that read. Before any movement LastNotZeroDirection is (0, 0, 1).
//
// A plain object made by the hero's SetupInput; the two components belong to
// the hero's scene object and are held as weak handles, so a removed
// component reads as a device at rest.

#include "engine/core/Ref.h"
#include "game/combat/IPlayerControls.h"
#include "game/hero/PlayerJoyStickControls.h"
#include "game/hero/PlayerKeyBoardControls.h"

class CombinedControls : public IPlayerControls {
 public:
  CombinedControls(PlayerJoyStickControls* joystick, PlayerKeyBoardControls* keyboard);

  engine::Vector3 LastNotZeroDirection() const override { return _lastNotZeroDirection; }
  engine::Vector3 Direction() override;
  engine::Vector3 GlobalDirection() const override { return _globalDirection; }

  // The world direction of a raw device direction under the main camera
  // (none: the world axes, device y along +Z).
  static engine::Vector3 ToWorld(const engine::Vector3& device);

 private:
  engine::Ref<PlayerJoyStickControls> _joystick;
  engine::Ref<PlayerKeyBoardControls> _keyboard;
  engine::Vector3 _globalDirection{0, 0, 0};
  engine::Vector3 _direction{0, 0, 0};
  engine::Vector3 _lastNotZeroDirection{0, 0, 1};
};
