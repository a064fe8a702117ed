/*
 * Holds one pointer to the current haptics device and a do-nothing object that answers in its
 * place while the pointer is null.
 */
#include "engine/platform/HapticsDevice.h"

namespace engine {

namespace {

class NoHaptics final : public IHapticsDevice {
 public:
  Kind GetKind() const override { return HapticsDevice::BuildKind(); }
  bool HasAmplitudeControl() const override { return false; }
  bool SupportsHaptics() const override { return false; }
  void PlayContinuous(float, float, float) override {}
  void Vibrate(int64_t, int) override {}
};

NoHaptics g_none;
IHapticsDevice* g_current = nullptr;

}  // namespace

IHapticsDevice& HapticsDevice::Current() { return g_current ? *g_current : g_none; }

// Just the pointer is stored, so a device must be unset before it is destroyed.
void HapticsDevice::SetCurrent(IHapticsDevice* device) { g_current = device; }

}  // namespace engine
