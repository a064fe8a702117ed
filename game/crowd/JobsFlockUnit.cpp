/*
 * Exposes the unit's view angle and smoothing time as fields with limits.
 */
#include "game/crowd/JobsFlockUnit.h"

void JobsFlockUnit::Fields(engine::Archive& a) {
  a.Field("_FOVAngle", _FOVAngle).Range(0, 180);
  a.Field("_smoothDamp", _smoothDamp).Min(0);
}
