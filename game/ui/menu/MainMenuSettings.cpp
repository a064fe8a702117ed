#include "game/ui/menu/MainMenuSettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Injector.h"
#include "game/services/AudioManager.h"
#include "game/services/VibrationManager.h"

void MainMenuSettings::Fields(engine::Archive& a) {
  a.Field("_soundsImage", _soundsImage);
  a.Field("_musicImage", _musicImage);
  a.Field("_hapticImage", _hapticImage);
  a.Field("_turnedOffSprite", _turnedOffSprite).Sprite();
  a.Field("_turnedOnSprite", _turnedOnSprite).Sprite();
  a.Field("_soundsButton", _soundsButton);
  a.Field("_musicButton", _musicButton);
  a.Field("_hapticButton", _hapticButton);
  a.Field("_closeButton", _closeButton);
}

void MainMenuSettings::Inject(engine::Injector& injector) {
  _audioManager = injector.TryResolve<AudioManager>();
  _vibrationManager = injector.TryResolve<VibrationManager>();
}

void MainMenuSettings::Awake() {
  if (auto* b = _soundsButton.Get()) _tokens[0] = b->OnClick.Add([this] { OnSoundsButtonClicked(); });
  if (auto* b = _musicButton.Get()) _tokens[1] = b->OnClick.Add([this] { OnMusicButtonClicked(); });
  if (auto* b = _hapticButton.Get()) _tokens[2] = b->OnClick.Add([this] { OnHapticButtonClicked(); });
  if (auto* b = _closeButton.Get()) {
    _tokens[3] = b->OnClick.Add([this] {
      if (_audioManager) _audioManager->PlayClickBack();
      Close();
    });
  }
}

void MainMenuSettings::OnDestroy() {
  engine::Button* buttons[] = {_soundsButton.Get(), _musicButton.Get(), _hapticButton.Get(), _closeButton.Get()};
  for (int i = 0; i < 4; ++i) {
    if (buttons[i] && _tokens[i]) buttons[i]->OnClick.Remove(_tokens[i]);
    _tokens[i] = {};
  }
}

const std::string& MainMenuSettings::SetState(engine::Image* image, bool state) {
  const std::string& sprite = state ? _turnedOnSprite : _turnedOffSprite;
  if (image) image->SetSprite(sprite);
  return sprite;
}

void MainMenuSettings::Open() {
  GetGameObject()->SetActive(true);
  SetState(_soundsImage.Get(), _audioManager && _audioManager->IsEffectsOn());
  SetState(_musicImage.Get(), _audioManager && _audioManager->IsMusicOn());
  SetState(_hapticImage.Get(), _vibrationManager && _vibrationManager->Enabled());
}

void MainMenuSettings::Close() { GetGameObject()->SetActive(false); }

void MainMenuSettings::OnSoundsButtonClicked() {
  if (!_audioManager) return;
  _audioManager->SetIsEffectsOn(!_audioManager->IsEffectsOn());
  SetState(_soundsImage.Get(), _audioManager->IsEffectsOn());
}

void MainMenuSettings::OnMusicButtonClicked() {
  if (!_audioManager) return;
  _audioManager->SetIsMusicOn(!_audioManager->IsMusicOn());
  SetState(_musicImage.Get(), _audioManager->IsMusicOn());
}

void MainMenuSettings::OnHapticButtonClicked() {
  if (!_vibrationManager) return;
  _vibrationManager->SetEnabled(!_vibrationManager->Enabled());
  const bool on = _vibrationManager->Enabled();
  SetState(_hapticImage.Get(), on);
  if (on) _vibrationManager->VibrateLow();
}
