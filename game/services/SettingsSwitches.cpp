/*
 * Drives three on/off buttons and their images from the audio and vibration services. Data flows
 * one way: a Flip method changes the service, reads the state back and picks the sprite from that,
 * so no on/off state is stored here. SetServices has to come before Refresh or a Flip for the
 * images to show real state, since a missing service reads as off.
 */
#include "game/services/SettingsSwitches.h"

#include "game/services/AudioManager.h"
#include "game/services/VibrationManager.h"

void SettingsSwitches::Fields(engine::Archive& a) {
  a.Field("_soundsImage", _soundsImage);
  a.Field("_musicImage", _musicImage);
  a.Field("_hapticImage", _hapticImage);
  a.Field("_turnedOffSprite", _turnedOffSprite).Sprite();
  a.Field("_turnedOnSprite", _turnedOnSprite).Sprite();
  a.Field("_soundsButton", _soundsButton);
  a.Field("_musicButton", _musicButton);
  a.Field("_hapticButton", _hapticButton);
}

void SettingsSwitches::SetServices(AudioManager* audio, VibrationManager* vibration) {
  _audioManager = audio;
  _vibrationManager = vibration;
}

void SettingsSwitches::Wire(std::function<void()> sounds, std::function<void()> music, std::function<void()> haptic) {
  // Drops earlier handlers first, so wiring twice does not make one click flip a switch twice.
  // Each token goes in the slot that Unwire pairs with the same button: 0 sounds, 1 music, 2
  // haptic.
  Unwire();
  if (auto* b = _soundsButton.Get()) _tokens[0] = b->OnClick.Add(std::move(sounds));
  if (auto* b = _musicButton.Get()) _tokens[1] = b->OnClick.Add(std::move(music));
  if (auto* b = _hapticButton.Get()) _tokens[2] = b->OnClick.Add(std::move(haptic));
}

void SettingsSwitches::Unwire() {
  engine::Button* buttons[] = {_soundsButton.Get(), _musicButton.Get(), _hapticButton.Get()};
  for (int i = 0; i < 3; ++i) {
    if (buttons[i] && _tokens[i]) buttons[i]->OnClick.Remove(_tokens[i]);
    // Cleared even when the button is gone, so a second Unwire finds nothing to remove.
    _tokens[i] = {};
  }
}

const std::string& SettingsSwitches::SetState(engine::Image* image, bool state) const {
  const std::string& sprite = state ? _turnedOnSprite : _turnedOffSprite;
  if (image) image->SetSprite(sprite);
  return sprite;
}

void SettingsSwitches::Refresh() {
  SetState(_soundsImage.Get(), _audioManager && _audioManager->IsEffectsOn());
  SetState(_musicImage.Get(), _audioManager && _audioManager->IsMusicOn());
  SetState(_hapticImage.Get(), _vibrationManager && _vibrationManager->Enabled());
}

bool SettingsSwitches::FlipSounds() {
  // Without a service nothing is flipped, and the method shows the off sprite and returns false.
  if (_audioManager) _audioManager->SetIsEffectsOn(!_audioManager->IsEffectsOn());
  const bool on = _audioManager && _audioManager->IsEffectsOn();
  SetState(_soundsImage.Get(), on);
  return on;
}

bool SettingsSwitches::FlipMusic() {
  if (_audioManager) _audioManager->SetIsMusicOn(!_audioManager->IsMusicOn());
  const bool on = _audioManager && _audioManager->IsMusicOn();
  SetState(_musicImage.Get(), on);
  return on;
}

bool SettingsSwitches::FlipHaptic() {
  // SetEnabled raises EnabledChanged with the new state.
  if (_vibrationManager) _vibrationManager->SetEnabled(!_vibrationManager->Enabled());
  // Read after the flip, so the image and the result follow what the manager now holds, including
  // any change made by an EnabledChanged handler.
  const bool on = _vibrationManager && _vibrationManager->Enabled();
  SetState(_hapticImage.Get(), on);
  return on;
}
