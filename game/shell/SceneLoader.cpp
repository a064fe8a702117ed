/*
 * The load calls pass straight to the engine's scene manager, and the two menu calls go through
 * the by-name overloads with _menuScene. Awake subscribes to the engine's scene-loaded event, and
 * OnDestroy takes that subscription off again by its token. In between, each notification is
 * raised again through the loader's own event with the same arguments.
 */
#include "game/shell/SceneLoader.h"

#include "engine/core/Archive.h"
#include "engine/core/Engine.h"

void SceneLoader::Fields(engine::Archive& a) {
  a.Field("_menuScene", _menuScene);
  a.Field("_levelsScenes", _levelsScenes);
}

void SceneLoader::Awake() {
  // A loader under a parent is not marked itself; whether it survives a load then rests on that
  // parent.
  if (!GetTransform()->GetParent()) engine::DontDestroyOnLoad(GetGameObject());
  _engineSubscription =
      engine::Engine::Current()->Scenes().OnSceneLoaded.Add(this, &SceneLoader::HandleEngineSceneLoaded);
}

void SceneLoader::OnDestroy() {
  // The relay lives as long as the app; this only keeps the engine's list
  // free of a destroyed loader when a test or the app ends.
  if (engine::Engine* e = engine::Engine::Current()) e->Scenes().OnSceneLoaded.Remove(_engineSubscription);
}

void SceneLoader::HandleEngineSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode) {
  OnSceneLoaded.Invoke(scene, mode);
}

void SceneLoader::LoadLevel(int buildIndex, engine::LoadSceneMode mode) {
  engine::Engine::Current()->Scenes().LoadScene(buildIndex, mode);
}

std::shared_ptr<engine::AsyncOperation> SceneLoader::LoadLevelAsync(int buildIndex, engine::LoadSceneMode mode) {
  return engine::Engine::Current()->Scenes().LoadSceneAsync(buildIndex, mode);
}

void SceneLoader::LoadLevel(const std::string& levelName, engine::LoadSceneMode mode) {
  engine::Engine::Current()->Scenes().LoadScene(levelName, mode);
}

std::shared_ptr<engine::AsyncOperation> SceneLoader::LoadLevelAsync(const std::string& levelName,
                                                                    engine::LoadSceneMode mode) {
  return engine::Engine::Current()->Scenes().LoadSceneAsync(levelName, mode);
}

void SceneLoader::LoadMenu() { LoadLevel(_menuScene, engine::LoadSceneMode::Single); }

std::shared_ptr<engine::AsyncOperation> SceneLoader::LoadMenuAsync() {
  // The caller gets the operation to poll; GameStart reads IsDone and Progress from it each frame.
  return LoadLevelAsync(_menuScene, engine::LoadSceneMode::Single);
}
