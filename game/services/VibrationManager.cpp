/*
 * Turns a low, medium or high request into a device call. The manager checks its switch, fetches
 * the strategy, and the strategy uses the strength as an index into the configuration's arrays.
 * The strategy is picked once by ChooseState and then kept until SetState replaces it. Strategies
 * share ownership of the configuration but hold the device as a plain pointer, so the device has
 * to outlive them.
 */
#include "game/services/VibrationManager.h"

#include "engine/core/Engine.h"

namespace {
// The configuration's arrays hold three entries each (checked on loading);
// an index outside 0..2 plays nothing.
bool InRange(int index, size_t size) { return index >= 0 && static_cast<size_t>(index) < size; }
}  // namespace

void VibrationManager::HapticState::Vibrate(int index) {
  if (!_config || !_device) return;
  const auto intensity = _config->HapticIntencities();
  const auto sharpness = _config->HapticSharpenesses();
  const auto duration = _config->HapticDurations();
  if (!InRange(index, intensity.size()) || !InRange(index, sharpness.size()) || !InRange(index, duration.size())) {
    return;
  }
  // With the default configuration, index 1 plays intensity 0.5 and sharpness 0.5 for 0.1 seconds.
  _device->PlayContinuous(intensity[index], sharpness[index], duration[index]);
}

void VibrationManager::AndroidState::Vibrate(int index) {
  if (!_config || !_device) return;
  const auto amplitude = _config->GeneralIntencities();
  const auto duration = _config->GeneralDurations();
  if (!InRange(index, amplitude.size()) || !InRange(index, duration.size())) return;
  // Duration comes first, then amplitude: index 0 with the defaults passes 100 and 64. Both are
  // integers, so swapping them would still compile.
  _device->Vibrate(duration[index], amplitude[index]);
}

std::unique_ptr<VibrationManager::State> VibrationManager::ChooseState(std::shared_ptr<VibrationConfiguration> config,
                                                                       engine::IHapticsDevice& device) {
  using Kind = engine::IHapticsDevice::Kind;
  // Without a configuration the defaults serve.
  if (!config) config = std::make_shared<VibrationConfiguration>();
  // Each path returns straight after moving config, so it is moved only once. The desktop case
  // without haptics breaks out to the base State, whose Vibrate is empty.
  switch (device.GetKind()) {
    case Kind::Android:
      if (device.HasAmplitudeControl()) return std::make_unique<HapticState>(std::move(config), &device);
      return std::make_unique<AndroidState>(std::move(config), &device);
    case Kind::IPhone:
      if (device.SupportsHaptics()) return std::make_unique<HapticState>(std::move(config), &device);
      return std::make_unique<IOSState>(std::move(config), &device);
    case Kind::Desktop:
      if (device.SupportsHaptics()) return std::make_unique<HapticState>(std::move(config), &device);
      break;
  }
  return std::make_unique<State>(std::move(config), &device);
}

void VibrationManager::Fields(engine::Archive& a) { a.Field("_config", _config); }

void VibrationManager::Awake() {
  if (!GetTransform()->GetParent()) engine::DontDestroyOnLoad(GetGameObject());
  // A strategy already set through SetState or made by an earlier vibration is kept.
  if (!_state) _state = ChooseState(_config.Shared(), engine::HapticsDevice::Current());
}

VibrationManager::State* VibrationManager::CurrentState() {
  // Covers a vibration requested before Awake or after SetState was given null, so the callers can
  // use the result without a check.
  if (!_state) _state = ChooseState(_config.Shared(), engine::HapticsDevice::Current());
  return _state.get();
}

void VibrationManager::SetEnabled(bool enabled) {
  if (enabled == _enabled) return;
  // Stored before the event is raised, so a handler that reads Enabled() sees the new value, and
  // one that sets the same value again returns at once.
  _enabled = enabled;
  EnabledChanged.Invoke(enabled);
}

void VibrationManager::VibrateLow() {
  // The switch is tested first, so while it is off no strategy is created either.
  if (_enabled) CurrentState()->VibrateLow();
}

void VibrationManager::VibrateMedium() {
  if (_enabled) CurrentState()->VibrateMedium();
}

void VibrationManager::VibrateHigh() {
  if (_enabled) CurrentState()->VibrateHigh();
}
