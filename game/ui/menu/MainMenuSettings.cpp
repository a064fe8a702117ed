/*
 * Passes button presses to a SettingsSwitches helper and shows or hides the panel by switching its
 * own game object on and off. Inject hands the helper the managers, either of which may be absent,
 * Awake wires the buttons, and OnDestroy undoes that wiring. Open activates the object before it
 * refreshes the switches, so the panel appears with their present state.
 */
#include "game/ui/menu/MainMenuSettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Injector.h"
#include "game/services/AudioManager.h"
#include "game/services/VibrationManager.h"

void MainMenuSettings::Fields(engine::Archive& a) {
  _switches.Fields(a);
  a.Field("_closeButton", _closeButton);
}

void MainMenuSettings::Inject(engine::Injector& injector) {
  _switches.SetServices(injector.TryResolve<AudioManager>(), injector.TryResolve<VibrationManager>());
}

void MainMenuSettings::Awake() {
  _switches.Wire([this] { OnSoundsButtonClicked(); }, [this] { OnMusicButtonClicked(); },
                 [this] { OnHapticButtonClicked(); });
  if (auto* b = _closeButton.Get()) {
    _closeToken = b->OnClick.Add([this] {
      if (AudioManager* audio = _switches.Audio()) audio->PlayClickBack();
      Close();
    });
  }
}

void MainMenuSettings::OnDestroy() {
  _switches.Unwire();
  // The token is empty when Awake found no button, and the button may be gone by now; in both
  // cases there is nothing to remove.
  if (auto* b = _closeButton.Get(); b && _closeToken) b->OnClick.Remove(_closeToken);
  _closeToken = {};
}

const std::string& MainMenuSettings::SetState(engine::Image* image, bool state) {
  return _switches.SetState(image, state);
}

void MainMenuSettings::Open() {
  GetGameObject()->SetActive(true);
  _switches.Refresh();
}

void MainMenuSettings::Close() { GetGameObject()->SetActive(false); }

void MainMenuSettings::OnSoundsButtonClicked() { _switches.FlipSounds(); }

void MainMenuSettings::OnMusicButtonClicked() { _switches.FlipMusic(); }

void MainMenuSettings::OnHapticButtonClicked() {
  // Vibration() is used here without a null test, so a true result from FlipHaptic has to imply
  // that a manager is present.
  if (_switches.FlipHaptic()) _switches.Vibration()->VibrateLow();
}
