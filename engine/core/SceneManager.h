#pragma once
// Scene loading: the build's scene list (index and name), single or additive
// loads, synchronous or asynchronous with a progress value, the kept-across-
// loads scene, and the scene-loaded notification.
//
// Scene contents come from a builder (the asset module reads them from
// content files). An asynchronous load builds the scene's objects a few at a
// time over frames, then, in one frame, unloads the replaced scenes (single
// mode), activates the new one and raises OnSceneLoaded.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

struct SceneEntry {
  std::string name;  // "Menu"
  std::string path;  // "scenes/Menu.json"
};

// Builds the objects of one scene, step by step. Returns the progress in
// [0, 1] after each step; 1 means every object exists.
class SceneBuildJob {
 public:
  virtual ~SceneBuildJob() = default;
  virtual float Step() = 0;
  virtual bool Failed() const { return false; }
};

class ISceneBuilder {
 public:
  virtual ~ISceneBuilder() = default;
  virtual std::unique_ptr<SceneBuildJob> Begin(const SceneEntry& entry, Scene& target) = 0;
};

class AsyncOperation {
 public:
  float Progress() const { return _progress; }
  bool IsDone() const { return _done; }
  // Set to false to hold a finished load before activation.
  bool allowSceneActivation = true;

 private:
  friend class SceneManager;
  float _progress = 0;
  bool _done = false;
};

class SceneManager {
 public:
  SceneManager();
  ~SceneManager();

  void SetBuildList(std::vector<SceneEntry> entries) { _buildList = std::move(entries); }
  const std::vector<SceneEntry>& BuildList() const { return _buildList; }
  void SetBuilder(ISceneBuilder* builder) { _builder = builder; }
  // Index of a scene by name or path in the build list, or -1.
  int BuildIndexOf(std::string_view nameOrPath) const;

  // Loads at the start of the next frame. False (with an error in the log)
  // when the scene is not in the build list.
  bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  bool LoadScene(std::string_view nameOrPath, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                 LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view nameOrPath,
                                                 LoadSceneMode mode = LoadSceneMode::Single);
  // Creates an empty loaded scene (for tests and generated levels).
  Scene* CreateScene(std::string name, bool makeActive = true);
  void UnloadScene(Scene* scene);

  Scene* GetActiveScene() const { return _active; }
  void SetActiveScene(Scene* scene) { _active = scene; }
  Scene* PersistentScene() const { return _persistent.get(); }
  const std::vector<std::unique_ptr<Scene>>& LoadedScenes() const { return _scenes; }
  Scene* GetSceneByName(std::string_view name) const;

  Event<Scene&, LoadSceneMode> OnSceneLoaded;

  // Advances asynchronous loads; called by the engine once per frame.
  void UpdateLoads();
  bool IsLoading() const { return !_pending.empty(); }

 private:
  struct PendingLoad {
    std::shared_ptr<AsyncOperation> op;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<SceneBuildJob> job;
    LoadSceneMode mode;
    bool sync = false;
  };
  std::unique_ptr<Scene> MakeScene(int buildIndex);
  void Activate(std::unique_ptr<Scene> scene, LoadSceneMode mode);

  std::vector<SceneEntry> _buildList;
  ISceneBuilder* _builder = nullptr;
  std::vector<std::unique_ptr<Scene>> _scenes;  // loaded, the persistent one excluded
  std::unique_ptr<Scene> _persistent;
  std::vector<PendingLoad> _pending;
  Scene* _active = nullptr;
  int _nextHandle = 1;
};

}  // namespace engine
