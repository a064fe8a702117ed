/*
 * Produces a smooth, repeatable wobble from a clock that Step() advances and Offset() samples. The
 * frequency gain acts on the clock's speed, so changing it alters the pace without a jump in the
 * wobble.
 */
#include "engine/render/FollowCameraNoise.h"

#include <algorithm>
#include <cmath>

namespace engine {

void FollowCameraNoise::Fields(Archive& a) {
  a.Field("amplitude", _amplitude).Min(0.0f);
  a.Field("frequency", _frequency).Min(0.0f);
  a.Field("amplitudeGain", _amplitudeGain);
  a.Field("frequencyGain", _frequencyGain);
}

namespace {
float g_amplitudeScale = 1.0f;
}

float FollowCameraNoise::GlobalAmplitudeScale() { return g_amplitudeScale; }
// A negative scale counts as 0.
void FollowCameraNoise::SetGlobalAmplitudeScale(float scale) { g_amplitudeScale = std::max(0.0f, scale); }

Vector2 FollowCameraNoise::Offset() const {
  if (_amplitudeGain == 0 || _amplitude == 0 || g_amplitudeScale == 0) return Vector2(0);
  // Three sines at unrelated rates never line up into a visible period.
  const double w = 6.283185307179586 * _frequency * _clock;
  // Sets cameras with different IDs out of step with each other.
  const float phase = static_cast<float>(GetInstanceID() % 97) * 0.37f;
  auto wobble = [&](float p) {
    // The weights 1, 0.5 and 0.25 add up to 1.75, so the result stays within -1..1.
    return static_cast<float>((std::sin(w + p) + 0.5 * std::sin(w * 2.17 + p * 1.7) + 0.25 * std::sin(w * 4.31 + p * 2.3)) /
                              1.75);
  };
  const float a = _amplitude * _amplitudeGain * g_amplitudeScale;
  // The shifted phase keeps y from copying x, which would shake along a diagonal. Amplitude 0.4 at
  // gain 0.5 moves each axis by at most 0.2.
  return Vector2(wobble(phase) * a, wobble(phase + 1.9f) * a);
}

}  // namespace engine
