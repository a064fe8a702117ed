#pragma once
// Desktop haptics: every connected gamepad that can rumble plays the call on
// its two motors. A continuous haptic drives the low-frequency (heavy) motor
// at its intensity and the high-frequency (light) motor at intensity times
// sharpness, so a sharp haptic feels crisper; a plain vibration drives both
// at amplitude / 255. With no gamepad, or one without motors, nothing
// happens. Pads plugged in later rumble too: the pads are looked up per call.

#include "engine/platform/HapticsDevice.h"

namespace engine {

class SdlRumbleHaptics final : public IHapticsDevice {
 public:
  Kind GetKind() const override { return Kind::Desktop; }
  bool HasAmplitudeControl() const override { return true; }
  bool SupportsHaptics() const override { return true; }
  void PlayContinuous(float intensity, float sharpness, float seconds) override;
  void Vibrate(int64_t milliseconds, int amplitude) override;

  // The motor strengths (0..65535) a continuous haptic asks for.
  struct Motors {
    uint16_t low = 0, high = 0;
  };
  static Motors ContinuousMotors(float intensity, float sharpness);

 private:
  static void Rumble(Motors motors, uint32_t milliseconds);
};

}  // namespace engine
