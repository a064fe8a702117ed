#pragma once
// A persistent core that starts the game on its own: it makes its own save
// manager and scene loader, loads the progress (without bringing it in line
// with the configuration) and loads scene 1 of the scene list.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"
#include "game/config/GameConfig.h"

class ApplicationCallbacksManager;
class ISaveManager;
class ProgressData;
class SceneLoader;

class GameCore : public engine::Component {
 public:
  void Fields(engine::Archive& a) override;
  void Awake() override;
  void Start() override;

  const std::shared_ptr<ProgressData>& Progress() const { return _progress; }
  // The "Clear Save file" command: stores a fresh record.
  void ClearSaves();

 private:
  void HandleSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);

  engine::AssetRef<GameConfig> _gameConfig;  // not read here
  std::shared_ptr<ISaveManager> _saveManager;
  ApplicationCallbacksManager* _callbackManager = nullptr;
  SceneLoader* _sceneLoader = nullptr;
  std::shared_ptr<ProgressData> _progress;
};
