/*
 * Carries scene loads from request to active scene and keeps the list of loaded scenes. LoadScene
 * and LoadSceneAsync only check the request and queue an entry with an empty scene. UpdateLoads
 * has the builder fill the front entry's scene, then passes it to Activate, which adds it to the
 * list and tells the listeners. Loads finish in queue order, so one held before activation also
 * holds up those behind it. A builder must be set before a load is requested.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

SceneManager::SceneManager() {
  // Held outside _scenes, so a Single load, which empties that list, leaves it alone.
  _persistent = std::make_unique<Scene>("DontDestroyOnLoad", "", -1);
  _persistent->_loaded = true;
  _persistent->_handle = _nextHandle++;
}

SceneManager::~SceneManager() = default;

int SceneManager::BuildIndexOf(std::string_view nameOrPath) const {
  for (size_t i = 0; i < _buildList.size(); ++i) {
    if (_buildList[i].name == nameOrPath || _buildList[i].path == nameOrPath) return static_cast<int>(i);
  }
  return -1;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
  for (const auto& s : _scenes) {
    if (s->GetName() == name) return s.get();
  }
  return nullptr;
}

Scene* SceneManager::CreateScene(std::string name, bool makeActive) {
  auto scene = std::make_unique<Scene>(std::move(name), "", -1);
  scene->_loaded = true;
  scene->_handle = _nextHandle++;
  Scene* raw = scene.get();
  _scenes.push_back(std::move(scene));
  if (makeActive || !_active) _active = raw;
  return raw;
}

void SceneManager::UnloadScene(Scene* scene) {
  if (!scene || scene == _persistent.get()) return;
  // The objects go while their scene still exists, and _active is cleared before the erase frees
  // what it points to. If the active scene went, the first remaining one takes over.
  Engine::Current()->DestroySceneObjects(*scene);
  if (_active == scene) _active = nullptr;
  std::erase_if(_scenes, [scene](const auto& s) { return s.get() == scene; });
  if (!_active && !_scenes.empty()) _active = _scenes.front().get();
}

// Callers must have checked buildIndex. The handle is taken here, so handles follow the order of
// requests, not of activation.
std::unique_ptr<Scene> SceneManager::MakeScene(int buildIndex) {
  const SceneEntry& e = _buildList[buildIndex];
  auto scene = std::make_unique<Scene>(e.name, e.path, buildIndex);
  scene->_handle = _nextHandle++;
  return scene;
}

void SceneManager::Activate(std::unique_ptr<Scene> scene, LoadSceneMode mode) {
  // The old scenes go before the new one joins _scenes; otherwise this loop would unload it too.
  if (mode == LoadSceneMode::Single) {
    while (!_scenes.empty()) UnloadScene(_scenes.back().get());
  }
  Scene* raw = scene.get();
  _scenes.push_back(std::move(scene));
  if (mode == LoadSceneMode::Single || !_active) _active = raw;
  Engine::Current()->ActivateScene(*raw);
  Log::Info("scene " + raw->GetName() + " loaded");
  OnSceneLoaded.Invoke(*raw, mode);
}

bool SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(_buildList.size())) {
    Log::Error("scene " + std::to_string(buildIndex) + " is not in the build's scene list");
    return false;
  }
  if (!_builder) {
    Log::Error("no scene builder is set; scenes cannot be loaded");
    return false;
  }
  // Done at the start of the next frame, so that the object asking for the
  // load is never destroyed while its own code runs.
  PendingLoad p;
  p.op = std::make_shared<AsyncOperation>();
  p.scene = MakeScene(buildIndex);
  p.mode = mode;
  p.sync = true;
  _pending.push_back(std::move(p));
  return true;
}

bool SceneManager::LoadScene(std::string_view nameOrPath, LoadSceneMode mode) {
  const int index = BuildIndexOf(nameOrPath);
  if (index < 0) {
    Log::Error("scene '" + std::string(nameOrPath) + "' is not in the build's scene list");
    return false;
  }
  return LoadScene(index, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(_buildList.size()) || !_builder) {
    Log::Error("scene " + std::to_string(buildIndex) + " is not in the build's scene list");
    // A rejected request still returns an operation, already done, so a caller polling IsDone does
    // not wait forever.
    op->_done = true;
    op->_progress = 1;
    return op;
  }
  PendingLoad p;
  p.op = op;
  p.scene = MakeScene(buildIndex);
  p.mode = mode;
  _pending.push_back(std::move(p));
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view nameOrPath,
                                                             LoadSceneMode mode) {
  const int index = BuildIndexOf(nameOrPath);
  if (index < 0) {
    Log::Error("scene '" + std::string(nameOrPath) + "' is not in the build's scene list");
    auto op = std::make_shared<AsyncOperation>();
    op->_done = true;
    op->_progress = 1;
    return op;
  }
  return LoadSceneAsync(index, mode);
}

void SceneManager::UpdateLoads() {
  // A synchronous load completes in one go; an asynchronous one takes a
  // step per frame: parsing the file, then building objects (progress up to
  // 0.9 as they come into being), then activation (1).
  while (!_pending.empty()) {
    PendingLoad& p = _pending.front();
    Scene* previousActive = _active;
    _active = p.scene.get();  // objects made while building belong to it
    if (!p.job) {
      p.job = _builder->Begin(_buildList[p.scene->GetBuildIndex()], *p.scene);
      // An asynchronous load spends its first frame on Begin alone; its steps start on the next
      // call.
      if (!p.sync) {
        _active = previousActive;
        return;
      }
    }
    // A builder that returned no job counts as fully built.
    float built = p.job ? p.job->Step() : 1.0f;
    while (p.sync && built < 1.0f && !p.job->Failed()) built = p.job->Step();
    _active = previousActive;
    // Half built shows as 0.45; fully built stays at 0.9 until activation.
    p.op->_progress = 0.9f * std::min(built, 1.0f);
    const bool failed = p.job && p.job->Failed();
    // The flag is read again on each call, so a held load activates once it is set back to true.
    // Until then Step also runs each time, so a finished job must keep returning 1.
    if ((built < 1.0f && !failed) || !p.op->allowSceneActivation) return;
    // Moved out and erased before Activate, because a listener of OnSceneLoaded may queue another
    // load, and growing _pending would invalidate p.
    PendingLoad done = std::move(p);
    _pending.erase(_pending.begin());
    if (_active == done.scene.get()) _active = nullptr;
    Activate(std::move(done.scene), done.mode);
    done.op->_progress = 1;
    done.op->_done = true;
    // After a synchronous load the next entry starts in the same call; an asynchronous one ends
    // the call.
    if (!done.sync) return;
  }
}

}  // namespace engine
