#pragma once
// Phone haptics through SDL's haptic API, which drives the phone's own
// vibration motor (Android's vibrator; an iPhone's has no SDL path, so it
// reports no haptics and the game vibrates nothing there). Built only for
// Android and iOS; desktop builds compile none of it.

#include "engine/platform/HapticsDevice.h"

#if defined(__ANDROID__) || (defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE)
#define HF_PHONE_HAPTICS 1

struct _SDL_Haptic;

namespace engine {

class PhoneHaptics final : public IHapticsDevice {
 public:
  PhoneHaptics();
  ~PhoneHaptics() override;
  PhoneHaptics(const PhoneHaptics&) = delete;
  PhoneHaptics& operator=(const PhoneHaptics&) = delete;

  Kind GetKind() const override { return HapticsDevice::BuildKind(); }
  // SDL cannot set the motor's amplitude, only a strength it scales itself.
  bool HasAmplitudeControl() const override { return false; }
  bool SupportsHaptics() const override { return false; }
  void PlayContinuous(float intensity, float sharpness, float seconds) override;
  void Vibrate(int64_t milliseconds, int amplitude) override;

 private:
  _SDL_Haptic* _motor = nullptr;
};

}  // namespace engine
#endif
