/*
 * Builds a button for each configured arena and starts the level of the one pressed. Inject must
 * have supplied the configuration before Init runs, as Init reads the arena list from it. A press
 * writes the arena's index to the current profile, then loads the scene through the SceneLoader
 * or, without one, through the engine.
 */
#include "game/ui/menu/UILevelSelection.h"

#include "engine/assets/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/Injector.h"
#include "engine/core/Log.h"
#include "game/progress/ProgressData.h"
#include "game/shell/SceneLoader.h"

void UILevelSelection::Fields(engine::Archive& a) {
  UIScreen::Fields(a);
  a.Field("_levelButtonPrefab", _levelButtonPrefab);
  a.Field("_content", _content);
}

void UILevelSelection::Inject(engine::Injector& injector) {
  _gameConfig = injector.TryResolve<GameConfig>();
  _sceneLoader = injector.TryResolve<SceneLoader>();
}

void UILevelSelection::Init(ProgressData* progressData) {
  _progressData = progressData;
  const UILevelButton* prefab = _levelButtonPrefab ? _levelButtonPrefab->Get<UILevelButton>() : nullptr;
  if (!prefab || !_gameConfig) {
    engine::Log::Error("UILevelSelection: no level button template or game configuration");
    return;
  }
  const auto arenas = _gameConfig->Arenas();
  for (size_t i = 0; i < arenas.size(); ++i) {
    UILevelButton* button = UILevelButton::Factory::Create(prefab, _content.Get(), arenas[i], static_cast<int>(i));
    // A failed button is skipped, yet the later ones keep their own arena index because i still
    // advances.
    if (!button) continue;
    button->Clicked.Add(this, &UILevelSelection::OnLevelButtonClicked);
    _buttons.push_back(button);
  }
}

void UILevelSelection::OnLevelButtonClicked(UILevelButton* button) {
  if (!button || !_progressData || !_progressData->CurrentPlayer) return;
  // The progress is changed before the scene is looked up, so it keeps the new value even when the
  // arena names no scene and the load is given up.
  _progressData->CurrentPlayer->LevelProgress = button->ArenaIndex();
  const ArenaConfig* arena = button->Arena().Get();
  const std::string scene = arena && arena->SceneConfig() ? arena->SceneConfig()->Scene() : std::string();
  if (scene.empty()) {
    engine::Log::Error("UILevelSelection: the arena " + std::to_string(button->ArenaIndex()) + " names no level scene");
    return;
  }
  if (_sceneLoader) {
    _sceneLoader->LoadLevel(scene, engine::LoadSceneMode::Single);
  } else {
    // Without a SceneLoader the engine loads the same scene directly.
    engine::Engine::Current()->Scenes().LoadScene(scene, engine::LoadSceneMode::Single);
  }
}
