/*
 * Turns each haptic call into two 16-bit motor strengths and a length in milliseconds, then sends
 * them to every game controller SDL has open.
 */
#include "engine/platform/SdlRumbleHaptics.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
uint16_t Strength(float share) {
  return static_cast<uint16_t>(std::lround(std::clamp(share, 0.0f, 1.0f) * 65535.0f));
}
}  // namespace

SdlRumbleHaptics::Motors SdlRumbleHaptics::ContinuousMotors(float intensity, float sharpness) {
  // Intensity 0.8 with sharpness 0.5 gives 52428 on the low motor and 26214 on the high one.
  return {Strength(intensity), Strength(intensity * std::clamp(sharpness, 0.0f, 1.0f))};
}

void SdlRumbleHaptics::PlayContinuous(float intensity, float sharpness, float seconds) {
  Rumble(ContinuousMotors(intensity, sharpness), static_cast<uint32_t>(std::lround(std::max(0.0f, seconds) * 1000.0f)));
}

void SdlRumbleHaptics::Vibrate(int64_t milliseconds, int amplitude) {
  const uint16_t s = Strength(static_cast<float>(amplitude) / 255.0f);
  // A negative length becomes 0, which Rumble drops; the upper limit keeps the narrowing to 32
  // bits exact.
  Rumble({s, s}, static_cast<uint32_t>(std::clamp<int64_t>(milliseconds, 0, 60000)));
}

void SdlRumbleHaptics::Rumble(Motors motors, uint32_t milliseconds) {
  if (milliseconds == 0 || !SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    // Only pads the platform has opened; this never opens one itself.
    SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
    if (pad) SDL_GameControllerRumble(pad, motors.low, motors.high, milliseconds);
  }
}

}  // namespace engine
