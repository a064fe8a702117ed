/*
 * Opens SDL's first haptic device once and turns both kinds of request into SDL rumble; with no
 * motor open, each request is dropped.
 */
#include "engine/platform/PhoneHaptics.h"

#if defined(HF_PHONE_HAPTICS)
#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

PhoneHaptics::PhoneHaptics() {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0 || SDL_NumHaptics() < 1) {
    Log::Info("haptics: this phone offers no vibration motor");
    return;
  }
  _motor = SDL_HapticOpen(0);
  // A motor that cannot rumble is closed again, so a non-null _motor is ready to play.
  if (_motor && SDL_HapticRumbleInit(_motor) != 0) {
    SDL_HapticClose(_motor);
    _motor = nullptr;
  }
}

PhoneHaptics::~PhoneHaptics() {
  if (_motor) SDL_HapticClose(_motor);
}

void PhoneHaptics::PlayContinuous(float intensity, float, float seconds) {
  if (_motor) SDL_HapticRumblePlay(_motor, std::clamp(intensity, 0.0f, 1.0f), static_cast<Uint32>(seconds * 1000.0f));
}

void PhoneHaptics::Vibrate(int64_t milliseconds, int amplitude) {
  if (_motor) {
    // Amplitude 128 gives strength 0.502; the lower bound keeps a negative duration from wrapping
    // to a huge Uint32.
    SDL_HapticRumblePlay(_motor, std::clamp(amplitude / 255.0f, 0.0f, 1.0f),
                         static_cast<Uint32>(std::clamp<int64_t>(milliseconds, 0, 60000)));
  }
}

}  // namespace engine
#endif
