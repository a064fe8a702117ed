#pragma once
// The settings panel of the main menu: three switches - sound effects,
// music, vibration - that act at once on the application-wide audio and
// haptics managers (SettingsSwitches, shared with the pause screen). Nothing
// here is saved: every launch starts with all three on. Turning vibration on
// gives one low vibration as feedback.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/services/SettingsSwitches.h"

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
  engine::Image* SoundsImage() const { return _switches.SoundsImage(); }
  engine::Image* MusicImage() const { return _switches.MusicImage(); }
  engine::Image* HapticImage() const { return _switches.HapticImage(); }
  const std::string& TurnedOnSprite() const { return _switches.TurnedOnSprite(); }
  const std::string& TurnedOffSprite() const { return _switches.TurnedOffSprite(); }

 private:
  SettingsSwitches _switches;
  engine::Ref<engine::Button> _closeButton;
  engine::EventToken _closeToken;
};
