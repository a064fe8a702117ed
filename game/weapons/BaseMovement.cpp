/*
 * Switches the movement on and off through IsMoving, which the derived fixed updates test.
 */
#include "game/weapons/BaseMovement.h"

void BaseMovement::Fields(engine::Archive& a) { a.Field("_trail", _trail); }

void BaseMovement::StartMovement() {
  if (engine::TrailRenderer* trail = _trail.Get()) trail->Clear();
  IsMoving = true;
}

void BaseMovement::StopMovement() { IsMoving = false; }
