#pragma once
// The scene-loading service: the menu scene, the level scenes, synchronous
// and asynchronous loads by build index or by name, and a relay of the
// engine's scene-loaded notification. One instance, made at start-up from
// its template and kept across loads.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/SceneManager.h"

class SceneLoader : public engine::Component {
 public:
  void Fields(engine::Archive& a) override;
  void Awake() override;
  void OnDestroy() override;

  void LoadLevel(int buildIndex, engine::LoadSceneMode mode);
  std::shared_ptr<engine::AsyncOperation> LoadLevelAsync(int buildIndex, engine::LoadSceneMode mode);
  void LoadLevel(const std::string& levelName, engine::LoadSceneMode mode);
  std::shared_ptr<engine::AsyncOperation> LoadLevelAsync(const std::string& levelName,
                                                         engine::LoadSceneMode mode);
  void LoadMenu();
  std::shared_ptr<engine::AsyncOperation> LoadMenuAsync();

  // Scene references are content paths of scene files ("scenes/Menu.json").
  const std::string& MenuScene() const { return _menuScene; }
  // A read-only view; the loader's own list cannot be changed through it.
  std::span<const std::string> LevelsScenes() const { return _levelsScenes; }

  engine::Event<engine::Scene&, engine::LoadSceneMode> OnSceneLoaded;

 private:
  void HandleEngineSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);

  std::string _menuScene;
  std::vector<std::string> _levelsScenes;
  engine::EventToken _engineSubscription;
};
