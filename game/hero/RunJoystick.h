#pragma once
// The run's on-screen joystick: the floating joystick (hidden until
// pressed, shown where the press lands, direction from the drag, hidden and
// zeroed on release) that also sets the time scale to 1 at every press of
// its area. That press is how a frozen run goes on after a level-up choice,
// the pause screen or a chest: none of them sets the time scale back, and
// nothing else in the game does.

#include "engine/core/GameObject.h"  // complete before Archive.h reads object references
#include "engine/ui/FloatingJoystick.h"

class RunJoystick : public engine::FloatingJoystick {
 public:
  void OnPointerDown(engine::PointerEventData& e) override;
};
