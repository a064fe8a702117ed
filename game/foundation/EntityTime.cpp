/*
 * Computes the cooldown left, with overshoot read as zero: 7 seconds into 5 leaves 0.
 */
#include "game/foundation/EntityTime.h"

#include <algorithm>

namespace Base {

float EntityTime::CooldownTimeRemains() const {
  const float remains = Cooldown - CurrentCooldownTime;
  if (remains < 0) return 0;
  // Negative accumulated time would otherwise exceed the full cooldown.
  return std::min(remains, Cooldown);
}

}  // namespace Base
