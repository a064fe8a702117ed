#pragma once
// The device's haptics as the game reaches them: two capability queries, a
// continuous haptic (intensity and sharpness 0..1, duration in seconds) and a
// plain vibration (duration in milliseconds, amplitude 1..255). One device is
// current at a time; with none set (tests, a platform that never started)
// Current() is a device that reports no capability and does nothing.
//
// The implementations: on desktop, the rumble of the connected gamepads
// (SdlRumbleHaptics); on Android and iPhone, the phone's own motor through
// SDL's haptic API (PhoneHaptics, built only for those platforms).

#include <cstdint>

namespace engine {

class IHapticsDevice {
 public:
  // Where the game runs, for the choice of a vibration strategy.
  enum class Kind { Desktop, Android, IPhone };

  virtual ~IHapticsDevice() = default;
  virtual Kind GetKind() const = 0;
  // Android: the motor can vibrate at a chosen amplitude.
  virtual bool HasAmplitudeControl() const = 0;
  // The device plays continuous haptics (iPhone's haptic engine; a desktop's
  // gamepad rumble).
  virtual bool SupportsHaptics() const = 0;
  virtual void PlayContinuous(float intensity, float sharpness, float seconds) = 0;
  virtual void Vibrate(int64_t milliseconds, int amplitude) = 0;
};

class HapticsDevice {
 public:
  // The current device (never null).
  static IHapticsDevice& Current();
  // Not owned; null restores the do-nothing device.
  static void SetCurrent(IHapticsDevice* device);
  // The kind of the platform this build is for.
  static constexpr IHapticsDevice::Kind BuildKind() {
#if defined(__ANDROID__)
    return IHapticsDevice::Kind::Android;
#elif defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
    return IHapticsDevice::Kind::IPhone;
#else
    return IHapticsDevice::Kind::Desktop;
#endif
  }
};

}  // namespace engine
