/*
 * Runs the main menu: it wires the buttons, shows the current arena and the selected hero, and
 * takes the player into the level. Inject supplies the services, Awake subscribes, and Start
 * builds the scene content from the profile. A start press runs StartRoutine, which locks the
 * menu, waits for the preview's entry animation and then raises StartClicked in a development
 * build or loads the level scene. _starting and _isEntered carry the state of that sequence, and
 * OnEnable resets both.
 */
#include "game/ui/menu/UIMainMenu.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Injector.h"
#include "engine/core/Log.h"
#include "game/config/GameConfig.h"
#include "game/foundation/DevelopmentBuild.h"
#include "game/progress/ProgressData.h"
#include "game/services/AudioManager.h"
#include "game/shell/SceneLoader.h"
#include "game/ui/menu/Hero.h"
#include "game/ui/menu/MenuHeroes.h"

void UIMainMenu::Fields(engine::Archive& a) {
  UIScreen::Fields(a);
  a.Field("_canvasGroup", _canvasGroup);
  a.Field("_title", _title);
  a.Field("_settings", _settings);
  a.Field("_heroPreview", _heroPreview);
  a.Field("_heroContainer", _heroContainer);
  a.Field("_levelsContent", _levelsContent);
  a.Field("_animator", _animator);
  a.Field("_previewHero", _previewHero);
  a.Field("_loadingRoot", _loadingRoot);
  a.Field("_loadingImage", _loadingImage);
  a.Field("_startButton", _startButton);
  a.Field("_perkButton", _perkButton);
  a.Field("_heroButton", _heroButton);
  a.Field("_settingsButton", _settingsButton);
}

void UIMainMenu::Inject(engine::Injector& injector) {
  _audioManager = injector.TryResolve<AudioManager>();
  _gameConfig = injector.TryResolve<GameConfig>();
  _progressData = injector.TryResolve<ProgressData>();
  _sceneLoader = injector.TryResolve<SceneLoader>();
}

void UIMainMenu::Awake() {
  UIScreen::Awake();
  // Attaches one button: a press plays the click sound and then calls the given method. A missing
  // button leaves its token empty, which OnDestroy takes as nothing to remove.
  auto wire = [this](engine::Button* button, engine::EventToken& token, void (UIMainMenu::*action)()) {
    if (!button) return;
    token = button->OnClick.Add([this, action] {
      PlayClickSound();
      (this->*action)();
    });
  };
  wire(_startButton.Get(), _buttonTokens[0], &UIMainMenu::OnStartButtonClicked);
  wire(_perkButton.Get(), _buttonTokens[1], &UIMainMenu::OnPerkButtonClicked);
  wire(_heroButton.Get(), _buttonTokens[2], &UIMainMenu::OnHeroButtonClicked);
  wire(_settingsButton.Get(), _buttonTokens[3], &UIMainMenu::OpenSettings);
  if (PreviewHero* preview = _previewHero.Get()) _enteredToken = preview->Entered.Add([this] { OnPreviewHeroEntered(); });
}

void UIMainMenu::OnDestroy() {
  UIScreen::OnDestroy();
  // The order must match the token slots used in Awake (start 0, perk 1, hero 2, settings 3), or a
  // token would be removed from the wrong button.
  engine::Button* buttons[] = {_startButton.Get(), _perkButton.Get(), _heroButton.Get(), _settingsButton.Get()};
  for (int i = 0; i < 4; ++i) {
    if (buttons[i] && _buttonTokens[i]) buttons[i]->OnClick.Remove(_buttonTokens[i]);
    _buttonTokens[i] = {};
  }
  if (PreviewHero* preview = _previewHero.Get(); preview && _enteredToken) preview->Entered.Remove(_enteredToken);
  _enteredToken = {};
}

void UIMainMenu::OnEnable() {
  // Back from a sub-screen (or a fresh visit): the menu answers again.
  if (_canvasGroup) _canvasGroup->SetInteractable(true);
  // Were this still true from an earlier start, the wait in StartRoutine would end at once, before
  // the entry animation had played.
  _isEntered = false;
  _starting = false;
}

void UIMainMenu::Start() {
  if (!_gameConfig || !_progressData || !_progressData->CurrentPlayer) {
    engine::Log::Error("UIMainMenu: no game configuration or progress is installed");
    return;
  }
  const PlayerData& player = *_progressData->CurrentPlayer;
  const size_t arenaCount = _gameConfig->Arenas().size();
  // With three arenas, a progress of 3 or -1 is reported and 0 to 2 is not. The stored value is
  // left alone; the arena shown comes from GetCurrentArena. The sign is tested first because a
  // negative number cast to size_t becomes huge.
  if (arenaCount > 0 && (player.LevelProgress < 0 || static_cast<size_t>(player.LevelProgress) >= arenaCount)) {
    engine::Log::Info("menu: arena progress " + std::to_string(player.LevelProgress) + " is past the " +
                      std::to_string(arenaCount) + " arenas; showing arena " +
                      std::to_string(_progressData->GetCurrentArenaIndex()));
  }
  const engine::AssetRef<ArenaConfig> arena = _progressData->GetCurrentArena();
  const auto& heroes = _gameConfig->Heroes();
  // The empty test has to come first: SelectedIndex returns 0 for an empty list, and that position
  // would not exist.
  const engine::Template* hero =
      heroes.empty() ? nullptr : heroes[MenuHeroes::SelectedIndex(*_gameConfig, player, true)].Get();
  if (arena) {
    if (_title) _title->SetText(arena->Name());
    const SceneDataConfig* scene = arena->SceneConfig().Get();
    if (scene && scene->Island() && scene->Island()->Root()) {
      engine::Instantiate(scene->Island()->Root(), _levelsContent.Get());
    }
  }
  BuildPreview(hero);
  if (_heroPreview) _heroPreview->SetActive(true);
  if (_audioManager) _audioManager->PlayMenuMusic();
}

// Puts a display copy of a hero under the preview container. The components on the copy's root,
// apart from its transform, are destroyed, while its children keep theirs, including the animator
// that gets posed below.
void UIMainMenu::BuildPreview(const engine::Template* hero) {
  if (!hero || !hero->Root() || !_heroContainer) return;
  // The copy is made inside an inactive container, so that none of the
  // hero's components wakes up before it is removed.
  engine::GameObject* container = _heroContainer->GetGameObject();
  // The earlier state is remembered and put back at the end, so a container that was hidden on
  // entry stays hidden.
  const bool wasActive = container->IsActiveSelf();
  container->SetActive(false);
  engine::GameObject* instance = engine::Instantiate(hero->Root(), _heroContainer.Get());
  if (instance) {
    // The components are gathered first, since destroying them while walking
    // instance->Components() would change the list under the loop.
    std::vector<engine::Component*> strip;
    for (const auto& c : instance->Components()) {
      if (c.get() != instance->GetTransform()) strip.push_back(c.get());
    }
    // Removal must be immediate: the container may become active again at the end of this method,
    // and components still present then would wake up.
    for (engine::Component* c : strip) engine::Engine::Current()->DestroyImmediate(c);
    if (auto* animator = instance->GetComponentInChildren<engine::Animator>(true)) {
      engine::Transform* t = animator->GetTransform();
      const engine::Vector3 p = t->GetLocalPosition();
      // The model is centred sideways and given a fixed depth, but keeps the height set in its
      // prefab.
      t->SetLocalPosition({0, p.y, kPreviewZ});
      t->SetLocalEulerAngles({kPreviewTilt, 0, 0});
      t->SetLocalScale({kPreviewScale, kPreviewScale, kPreviewScale});
    }
  }
  container->SetActive(wasActive);
}

void UIMainMenu::OnHeroSelected(Hero* hero) {
  if (!hero || !_heroContainer) return;
  // The first child is taken to be the old preview, so nothing else may be placed ahead of it in
  // the container.
  if (_heroContainer->ChildCount() > 0) engine::Destroy(_heroContainer->GetChild(0)->GetGameObject());
  BuildPreview(hero->PlayerPrefab().Get());
}

void UIMainMenu::OnStartButtonClicked() {
  // Ignores a second press while a start is under way, and a call made while the menu is hidden.
  if (_starting || !GetGameObject()->IsActiveInHierarchy()) return;
  StartCoroutine(StartRoutine());
}

engine::Routine UIMainMenu::StartRoutine() {
  _starting = true;
  if (_canvasGroup) _canvasGroup->SetInteractable(false);
  // The wait below ends when _isEntered turns true, which relies on the animation running. With an
  // inactive animator or no preview hero it might never end, so those cases go straight on.
  if (_animator && _previewHero && _animator->GetGameObject()->IsActiveInHierarchy()) {
    _animator->SetTrigger("Enter");
    co_await engine::WaitUntil{[this] { return _isEntered; }};
  } else {
    _isEntered = true;  // no preview to wait for
  }
  if (DevelopmentBuild::IsOn()) {
    // No scene is loaded in this branch; what follows is up to the listeners of StartClicked.
    // _starting is cleared beforehand, so they find the start finished, while the canvas group
    // stays locked until OnEnable or other code unlocks it.
    _starting = false;
    StartClicked.Invoke();
    co_return;
  }
  const engine::AssetRef<ArenaConfig> arena = _progressData ? _progressData->GetCurrentArena() : engine::AssetRef<ArenaConfig>();
  // Any missing link, be it progress, arena or scene configuration, gives an empty name, so the
  // single test below covers them all.
  const std::string scene = arena && arena->SceneConfig() ? arena->SceneConfig()->Scene() : std::string();
  if (scene.empty() || !_sceneLoader) {
    engine::Log::Error("UIMainMenu: the current arena has no level scene to load");
    co_return;
  }
  auto operation = _sceneLoader->LoadLevelAsync(scene, engine::LoadSceneMode::Single);
  if (_loadingRoot) _loadingRoot->SetActive(true);
  // An empty operation skips the loop. Otherwise the bar is updated once a frame until loading is
  // done, and waiting for the next frame lets the rest of the game run in between.
  while (operation && !operation->IsDone()) {
    if (_loadingImage) _loadingImage->SetFillAmount(operation->Progress());
    co_await engine::NextFrame{};
  }
}

void UIMainMenu::OpenSettings() {
  if (_settings) _settings->Open();
}

void UIMainMenu::CloseSettings() {
  if (_settings) _settings->Close();
}

void UIMainMenu::PlayClickSound() {
  if (_audioManager) _audioManager->PlayClick();
}

void UIMainMenu::PlayClickBackSound() {
  if (_audioManager) _audioManager->PlayClickBack();
}
