#pragma once
// The pause screen: it freezes the run (time scale 0) and shows the sound,
// music and haptics switches, the hero's perks and weapons (weapons first,
// each with a description bubble on click) and the resume, restart and menu
// buttons. The list is made at every opening and destroyed at every hiding.
// The switches are the menu's own (SettingsSwitches); the saved options
// (damage numbers, screen shake, reduced flashes) sit on the panel as its
// UIPlayerOptions. Closing the screen (resume, its back button, B, Escape or
// a pad's Start) does not unfreeze the run: the run goes on at the player's
// next press of the joystick. One press of Escape or Start either opens the
// screen (UIGameRoot) or closes it, never both.

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/UIScreen.h"
#include "game/progress/PerkCommonData.h"
#include "game/services/SettingsSwitches.h"
#include "game/ui/run/PerkInfo.h"
#include "game/ui/run/PerksDescription.h"

class AudioManager;
class VibrationManager;

class UIPauseMenu : public UIScreen {
 public:
  void Fields(engine::Archive& a) override;
  void Inject(engine::Injector& injector) override;
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void Show() override;
  void Show(const std::vector<PerkCommonData>& perks);
  void Hide() override;

  void OnSoundsButtonClicked();
  void OnMusicButtonClicked();
  void OnHapticButtonClicked();
  void PlayClickSound();
  void PlayClickBackSound();

  engine::Event<> OnRestart;
  engine::Event<> OnBackToMenu;

  // The entries of the list as it stands, in order.
  std::vector<PerkInfo*> Entries() const;
  PerksDescription* DescriptionPopup() const { return _descriptionPopup.Get(); }
  engine::Image* MusicImage() const { return _switches.MusicImage(); }
  engine::Image* SoundsImage() const { return _switches.SoundsImage(); }
  engine::Image* HapticImage() const { return _switches.HapticImage(); }
  const SettingsSwitches& Switches() const { return _switches; }
  engine::Button* ResumeButton() const { return _resumeButton.Get(); }
  engine::Button* RestartButton() const { return _restartButton.Get(); }
  engine::Button* MenuButton() const { return _menuButton.Get(); }
  void SetServices(AudioManager* audio, VibrationManager* vibration);

  // Escape or a pad's Start went down this frame: the key that opens and
  // closes this screen.
  static bool TogglePressed();
  // The screen was shown or hidden in this frame, so this frame's press of
  // the toggle key has been used.
  bool ToggledThisFrame() const;

 private:
  void Wire(const engine::Ref<engine::Button>& button, std::function<void()> action);

  SettingsSwitches _switches;
  engine::Ref<engine::RectTransform> _perksContent;
  engine::Ref<PerkInfo> _perkInfoPrefab;
  engine::Ref<PerksDescription> _descriptionPopup;
  // The leaving buttons, wired here rather than in the scene.
  engine::Ref<engine::Button> _resumeButton;
  engine::Ref<engine::Button> _restartButton;
  engine::Ref<engine::Button> _menuButton;
  std::vector<std::pair<engine::Ref<engine::Button>, engine::EventToken>> _tokens;
  int64_t _toggledFrame = -1;  // the frame of the last Show or Hide
};
