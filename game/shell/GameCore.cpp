#include "game/shell/GameCore.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/SaveStore.h"
#include "game/progress/SaveManager.h"
#include "game/progress/SaveStoreSerializer.h"
#include "game/shell/ApplicationCallbacksManager.h"
#include "game/shell/CompositionRoot.h"
#include "game/shell/SceneLoader.h"

void GameCore::Fields(engine::Archive& a) { a.Field("_gameConfig", _gameConfig); }

void GameCore::Awake() {
  if (!GetTransform()->GetParent()) engine::DontDestroyOnLoad(GetGameObject());
  auto manager = std::make_shared<SaveManager>();
  manager->Init(std::make_shared<SaveStoreSerializer>(std::make_shared<engine::SaveStore>(CompositionRoot::SaveFolder())));
  _saveManager = manager;
  _callbackManager = engine::FindObjectOfType<ApplicationCallbacksManager>();
  _sceneLoader = GetGameObject()->AddComponent<SceneLoader>();
  _sceneLoader->OnSceneLoaded.Add(this, &GameCore::HandleSceneLoaded);
  _progress = _saveManager->Load();
}

void GameCore::Start() { _sceneLoader->LoadLevel(1, engine::LoadSceneMode::Single); }

void GameCore::ClearSaves() { _saveManager->Clear(); }

void GameCore::HandleSceneLoaded(engine::Scene& scene, engine::LoadSceneMode) {
  // Reached on every load; there is nothing for the core to do yet. It is
  // reported rather than thrown so that a load never fails because of it.
  engine::Log::Error("GameCore.HandleSceneLoaded is not implemented (scene " + scene.GetName() + ")");
}
