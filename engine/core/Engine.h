#pragma once
// The runtime of the game world: it owns every scene object, calls the
// component lifecycle, runs the frame loop with its fixed steps, the timed
// routines, the scene loads and the end-of-frame destruction. One Engine
// exists at a time (Engine::Current()); tests make their own and step it by
// hand.
//
// Frame(realDelta), in order:
//   scene loads advance; pending Starts
//   fixed steps: while the accumulator holds a fixed delta (at most
//     maxFixedStepsPerFrame; the rest is dropped): FixedUpdate, systems'
//     FixedStep (physics and its trigger callbacks), WaitForFixedUpdate routines
//   pending Starts; Update; routines; systems' AfterUpdate (animation);
//   LateUpdate; systems' Render; end-of-frame routines; destruction.
// The time scale scales the frame delta before it reaches the accumulator, so
// at scale 0 no fixed step runs and nothing builds up.

#include <memory>
#include <memory_resource>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Injector.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

// A world-wide service stepped by the engine at fixed places of the frame
// (physics, animation, rendering, navigation). Lower order runs first.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual int Order() const { return 0; }
  virtual void FixedStep() {}
  virtual void AfterUpdate() {}
  virtual void Render() {}
  virtual void OnSceneActivated(Scene& scene) {}
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;

  static Engine* Current() { return _current; }

  // One frame, given the real seconds since the previous one.
  void Frame(float realDelta);
  // Steps n frames of exactly dt real seconds each.
  void StepFrames(int n, float dt = 1.0f / 60.0f);

  SceneManager& Scenes() { return _scenes; }
  RoutineScheduler& Routines() { return _routines; }
  Injector& GetInjector() { return _injector; }

  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);
  template <class T>
  T* GetSystem() const {
    for (auto* s : _systems) {
      if (auto* t = dynamic_cast<T*>(s)) return t;
    }
    return nullptr;
  }

  // Deep copy of an object tree (template or scene object): components and
  // their fields; references inside the tree point into the copy, references
  // outside it stay. The copy is placed under parent (local placement kept)
  // or at the root of the active scene, injected, and activated if its own
  // flag is on.
  GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
  GameObject* Instantiate(const GameObject* original, const Vector3& position,
                          const Quaternion& rotation, Transform* parent = nullptr);
  // The same copy, left outside every scene: not placed, injected or
  // activated (the asset loader uses it for templates inside templates).
  GameObject* CloneDetached(const GameObject* original);
  // Removes the object (with its children) or the component at the end of the frame.
  void Destroy(Object* object);
  void DestroyImmediate(Object* object);
  // Moves a root object to the scene that single-mode loads keep.
  void DontDestroyOnLoad(GameObject* object);

  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  GameObject* FindGameObject(std::string_view name) const;

  // Calls OnApplicationPause / OnApplicationQuit on every active component.
  void SendApplicationPause(bool paused);
  // Calls OnApplicationFocus on every active component.
  void SendApplicationFocus(bool focused);
  void SendApplicationQuit();

  // For tests: a routine with no owner, run by the engine.
  Coroutine StartRoutine(Routine routine) { return _routines.Start(nullptr, std::move(routine)); }

  size_t ObjectCount() const { return _objectCount; }

  // --- used by GameObject, Component, SceneManager ---
  GameObject* NewGameObject(std::string name, bool isTemplate);
  void RefreshActive(GameObject* object);
  void OnComponentAdded(Component* component);
  void OnComponentEnabledChanged(Component* component);
  void InjectTree(GameObject* root);
  void ActivateScene(Scene& scene);
  void DestroySceneObjects(Scene& scene);
  void PlaceInScene(GameObject* object, Scene* scene);

 private:
  static inline Engine* _current = nullptr;  // the engine that exists now
  enum List { kUpdate = 0, kFixed = 1, kLate = 2 };

  void Activate(Component* c);
  void Deactivate(Component* c);
  void SetActiveInHierarchy(GameObject* go, bool active);
  void FlushStarts();
  void RunList(List list);
  void Compact(List list);
  void AddToLists(Component* c);
  void RemoveFromLists(Component* c);
  // detach: take it out of its parent's children (not needed when the parent
  // goes as well).
  void DestroyNow(GameObject* go, bool detach = true);
  void DestroyComponentNow(Component* c);
  void ProcessDestroyQueue();
  GameObject* CloneTree(const GameObject* src, ObjectRemap& map,
                        std::pmr::vector<std::pair<const Component*, Component*>>& pairs);
  template <class F>
  void ForEachObject(bool includeInactive, F&& f) const;

  SceneManager _scenes;
  RoutineScheduler _routines;
  Injector _injector;
  std::vector<EngineSystem*> _systems;
  std::vector<std::unique_ptr<GameObject>> _store;
  std::vector<int32_t> _freeSlots;
  size_t _objectCount = 0;
  std::vector<Component*> _lists[3];
  bool _listDirty[3] = {false, false, false};
  std::vector<Component*> _pendingStart;
  std::vector<ObjectHandle> _destroyQueue;
  double _accumulator = 0;
  Engine* _previous = nullptr;
};

// Free functions in the manner game code expects.
inline GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr) {
  return Engine::Current()->Instantiate(original, parent);
}
// Copies the object that owns the component and returns the copy's matching component.
template <class T>
T* Instantiate(const T* component, Transform* parent = nullptr);
inline void Destroy(Object* object) { Engine::Current()->Destroy(object); }
inline void DontDestroyOnLoad(GameObject* object) { Engine::Current()->DontDestroyOnLoad(object); }
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return Engine::Current()->FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return Engine::Current()->FindObjectsOfType<T>(includeInactive);
}

// --- template bodies ---

template <class F>
void Engine::ForEachObject(bool includeInactive, F&& f) const {
  std::vector<GameObject*> stack;
  auto walk = [&](const Scene& scene) {
    if (!scene.IsLoaded()) return;
    for (auto it = scene.GetRootGameObjects().rbegin(); it != scene.GetRootGameObjects().rend(); ++it)
      stack.push_back(*it);
    while (!stack.empty()) {
      GameObject* go = stack.back();
      stack.pop_back();
      if (!includeInactive && !go->IsActiveInHierarchy()) continue;
      f(go);
      const auto& ch = go->GetTransform()->Children();
      for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->GetGameObject());
    }
  };
  for (const auto& s : _scenes.LoadedScenes()) walk(*s);
  walk(*_scenes.PersistentScene());
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  ForEachObject(includeInactive, [&](GameObject* go) {
    if constexpr (std::is_same_v<T, GameObject>) {
      out.push_back(go);
    } else {
      for (const auto& c : go->Components()) {
        if (auto* t = CastComponent<T>(c.get())) {
          if (includeInactive || t->IsEnabled()) out.push_back(t);
        }
      }
    }
  });
  return out;
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
  auto all = FindObjectsOfType<T>(includeInactive);
  return all.empty() ? nullptr : all.front();
}

template <class T>
T* Instantiate(const T* component, Transform* parent) {
  if (!component) return nullptr;
  const GameObject* src = component->GetGameObject();
  GameObject* copy = Engine::Current()->Instantiate(src, parent);
  if (!copy) return nullptr;
  // The matching component: same index among the source object's components.
  const auto& sc = src->Components();
  for (size_t i = 0; i < sc.size(); ++i) {
    if (sc[i].get() == component && i < copy->Components().size())
      return dynamic_cast<T*>(copy->Components()[i].get());
  }
  return copy->GetComponent<T>();
}

}  // namespace engine
