#include "game/services/VibrationManager.h"

#include "engine/core/Engine.h"

void VibrationManager::Fields(engine::Archive& a) { a.Field("_config", _config); }

void VibrationManager::Awake() {
  if (!GetTransform()->GetParent()) engine::DontDestroyOnLoad(GetGameObject());
  // Phones pick a haptic or a plain-vibration strategy by what the device
  // offers; the desktop build has neither, so the base strategy serves.
  if (!_state) _state = std::make_unique<State>(_config.Shared());
}

VibrationManager::State* VibrationManager::CurrentState() {
  if (!_state) _state = std::make_unique<State>(_config.Shared());
  return _state.get();
}

void VibrationManager::SetEnabled(bool enabled) {
  if (enabled == _enabled) return;
  _enabled = enabled;
  EnabledChanged.Invoke(enabled);
}

void VibrationManager::VibrateLow() {
  if (_enabled) CurrentState()->VibrateLow();
}

void VibrationManager::VibrateMedium() {
  if (_enabled) CurrentState()->VibrateMedium();
}

void VibrationManager::VibrateHigh() {
  if (_enabled) CurrentState()->VibrateHigh();
}
