/*
 * Polls the stick into the stored directions and keeps the last heading while the stick rests.
 */
#include "game/hero/PlayerJoyStickControls.h"

#include <glm/gtx/norm.hpp>

void PlayerJoyStickControls::Update() {
  const engine::Vector2 stick = _joystick ? _joystick->Direction() : engine::Vector2(0, 0);
  _direction = _globalDirection = engine::Vector3(stick.x, stick.y, 0);
  // The limit is a squared length: anything shorter than 0.00001 counts as rest.
  if (glm::length2(_direction) >= 1e-10f) _lastNotZeroDirection = _direction;
}
