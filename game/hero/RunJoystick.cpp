/*
 * Sets game time running at a press, then lets the base joystick handle that press.
 */
#include "game/hero/RunJoystick.h"

#include "engine/core/Time.h"

void RunJoystick::OnPointerDown(engine::PointerEventData& e) {
  engine::Time::SetTimeScale(1);
  engine::FloatingJoystick::OnPointerDown(e);
}
