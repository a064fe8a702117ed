#include "game/hero/CombinedControls.h"

#include <glm/gtx/norm.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

CombinedControls::CombinedControls(PlayerJoyStickControls* joystick, PlayerKeyBoardControls* keyboard)
    : _joystick(joystick), _keyboard(keyboard) {}

engine::Vector3 CombinedControls::Direction() {
  engine::Vector3 d = _joystick ? _joystick->Direction() : engine::Vector3(0, 0, 0);
  if (glm::length2(d) < 1e-10f) d = _keyboard ? _keyboard->Direction() : engine::Vector3(0, 0, 0);
  _globalDirection = d;
  _direction = ToWorld(d);
  if (glm::length2(_direction) >= 1e-10f) _lastNotZeroDirection = _direction;
  return _direction;
}

engine::Vector3 CombinedControls::ToWorld(const engine::Vector3& device) {
  // Device y lies along the ground's forward axis; the camera's rotation
  // then carries it into the world, so a tilted camera shortens the forward
  // share by the cosine of its tilt before the height is dropped.
  const engine::Vector3 local(device.x, 0, device.y);
  engine::Vector3 world = local;
  if (engine::Camera* camera = engine::Camera::Main()) world = camera->GetTransform()->TransformDirection(local);
  world.y = 0;
  return engine::SafeNormalize(world);
}
