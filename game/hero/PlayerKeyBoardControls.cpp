/*
 * Turns the two key axes into the stored directions and keeps the last heading while both axes are
 * 0.
 */
#include "game/hero/PlayerKeyBoardControls.h"

#include <glm/gtx/norm.hpp>

#include "engine/input/Input.h"

void PlayerKeyBoardControls::Update() {
  const float x = engine::Input::GetAxisRaw("Horizontal");
  const float y = engine::Input::GetAxisRaw("Vertical");
  // Not normalised: a diagonal (1, 1, 0) has a length of about 1.41.
  _direction = _globalDirection = engine::Vector3(x, y, 0);
  if (glm::length2(_direction) >= 1e-10f) _lastNotZeroDirection = _direction;
}
