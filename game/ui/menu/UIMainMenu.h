#pragma once
// The main menu: the name of the arena due next with its island, a preview
// of the selected hero, and the buttons to the run, the perk store, the hero
// store and the settings panel. Start locks the menu's input, plays the
// hero's entry animation and waits for its end; then a development build
// raises StartClicked (the root opens the level selection), any other build
// loads the arena's level scene asynchronously while the loading image fills.
//
// The preview is built from the hero's own template with every component of
// its root removed, so nothing of the hero's gameplay runs in the menu.

#include <string>

#include "engine/assets/Template.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/UIScreen.h"
#include "game/ui/menu/MainMenuSettings.h"
#include "game/ui/menu/PreviewHero.h"

class AudioManager;
class GameConfig;
class Hero;
class ProgressData;
class SceneLoader;

class UIMainMenu : public UIScreen {
 public:
  // Where the preview's animated object goes on the hero instance.
  static constexpr float kPreviewZ = 0.04f;
  static constexpr float kPreviewTilt = -45.0f;
  static constexpr float kPreviewScale = 4.4f;

  void Fields(engine::Archive& a) override;
  void Inject(engine::Injector& injector) override;
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

  void OnStartButtonClicked();
  void OnPerkButtonClicked() { PerkClicked.Invoke(); }
  void OnHeroButtonClicked() { HeroClicked.Invoke(); }
  void OnPreviewHeroEntered() { _isEntered = true; }
  void OpenSettings();
  void CloseSettings();
  void PlayClickSound();
  void PlayClickBackSound();
  void OnHeroSelected(Hero* hero);

  std::string Title() const { return _title ? _title->GetText() : std::string(); }
  bool IsEntered() const { return _isEntered; }
  bool IsStarting() const { return _starting; }
  MainMenuSettings* Settings() const { return _settings.Get(); }
  engine::Transform* HeroContainer() const { return _heroContainer.Get(); }
  engine::Transform* LevelsContent() const { return _levelsContent.Get(); }
  engine::GameObject* LoadingRoot() const { return _loadingRoot.Get(); }
  engine::Image* LoadingImage() const { return _loadingImage.Get(); }
  engine::CanvasGroup* Group() const { return _canvasGroup.Get(); }
  engine::Button* StartButton() const { return _startButton.Get(); }
  engine::Button* PerkButton() const { return _perkButton.Get(); }
  engine::Button* HeroButton() const { return _heroButton.Get(); }
  engine::Button* SettingsButton() const { return _settingsButton.Get(); }

  engine::Event<> StartClicked;
  engine::Event<> PerkClicked;
  engine::Event<> HeroClicked;

 private:
  engine::Routine StartRoutine();
  void BuildPreview(const engine::Template* hero);

  engine::Ref<engine::CanvasGroup> _canvasGroup;
  engine::Ref<engine::Text> _title;
  engine::Ref<MainMenuSettings> _settings;
  engine::Ref<engine::GameObject> _heroPreview;
  engine::Ref<engine::Transform> _heroContainer;
  engine::Ref<engine::Transform> _levelsContent;
  AudioManager* _audioManager = nullptr;
  GameConfig* _gameConfig = nullptr;
  ProgressData* _progressData = nullptr;
  engine::Ref<engine::Animator> _animator;
  engine::Ref<PreviewHero> _previewHero;
  bool _isEntered = false;
  bool _starting = false;
  engine::Ref<engine::GameObject> _loadingRoot;
  engine::Ref<engine::Image> _loadingImage;
  SceneLoader* _sceneLoader = nullptr;
  engine::Ref<engine::Button> _startButton;
  engine::Ref<engine::Button> _perkButton;
  engine::Ref<engine::Button> _heroButton;
  engine::Ref<engine::Button> _settingsButton;
  engine::EventToken _buttonTokens[4];
  engine::EventToken _enteredToken;
};
