#pragma once
// The settings panel of the main menu: three switches - sound effects,
// music, vibration - that act at once on the application-wide audio and
// haptics managers. Nothing here is saved: every launch starts with all
// three on. Turning vibration on gives one low vibration as feedback.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class AudioManager;
class VibrationManager;

class MainMenuSettings : public engine::Component {
 public:
  void Fields(engine::Archive& a) override;
  void Inject(engine::Injector& injector) override;
  void Awake() override;
  void OnDestroy() override;

  // Gives the image the on or off sprite and returns that sprite.
  const std::string& SetState(engine::Image* image, bool state);
  void Open();
  void Close();
  void OnSoundsButtonClicked();
  void OnMusicButtonClicked();
  void OnHapticButtonClicked();

  bool IsOpen() const { return GetGameObject()->IsActiveSelf(); }
  engine::Image* SoundsImage() const { return _soundsImage.Get(); }
  engine::Image* MusicImage() const { return _musicImage.Get(); }
  engine::Image* HapticImage() const { return _hapticImage.Get(); }
  const std::string& TurnedOnSprite() const { return _turnedOnSprite; }
  const std::string& TurnedOffSprite() const { return _turnedOffSprite; }

 private:
  AudioManager* _audioManager = nullptr;
  VibrationManager* _vibrationManager = nullptr;
  engine::Ref<engine::Image> _soundsImage;
  engine::Ref<engine::Image> _musicImage;
  engine::Ref<engine::Image> _hapticImage;
  std::string _turnedOffSprite;
  std::string _turnedOnSprite;
  // The panel's buttons: each switch's own and the close button.
  engine::Ref<engine::Button> _soundsButton;
  engine::Ref<engine::Button> _musicButton;
  engine::Ref<engine::Button> _hapticButton;
  engine::Ref<engine::Button> _closeButton;
  engine::EventToken _tokens[4];
};
