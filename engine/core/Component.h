#pragma once
// A piece of behaviour or data on a GameObject. The engine calls its
// lifecycle in this order:
//   Inject (before Awake, when a scene loads or a template is instantiated)
//   Awake     once, when the object is first active
//   OnEnable  each time it becomes enabled and its object active
//   Start     once, before its first FixedUpdate or Update
//   FixedUpdate (each fixed step), trigger callbacks (after the physics step)
//   Update, routines, LateUpdate, render, end-of-frame routines (each frame)
//   OnDisable when it is disabled or its object deactivated
//   OnDestroy when it or its object is destroyed (only if it was awake)
// Lifecycle overrides must be public: the engine finds out at compile time
// which of Update, FixedUpdate and LateUpdate a class overrides, and only
// those are called each frame (and whether it listens to OnBecameVisible /
// OnBecameInvisible, which only then are worked out every frame, and to the
// trigger callbacks, which the physics world makes only to objects that have
// a component listening).

#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Archive;
class Collider;
class GameObject;
class Injector;
class Transform;

enum CallbackBits : uint8_t {
  kCallUpdate = 1,
  kCallFixedUpdate = 2,
  kCallLateUpdate = 4,
  // Overrides OnBecameVisible or OnBecameInvisible: the render system works
  // out visibility every frame only for renderers whose object has one.
  kCallVisibility = 8,
  // Overrides OnTriggerEnter, OnTriggerStay, OnTriggerExit: the physics
  // world makes each call of a touching pair only to a side whose object
  // has a component that overrides it.
  kCallTriggerEnter = 16,
  kCallTriggerStay = 32,
  kCallTriggerExit = 64,
  kCallTriggers = kCallTriggerEnter | kCallTriggerStay | kCallTriggerExit,
};

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* GetGameObject() const { return _gameObject; }
  Transform* GetTransform() const;

  // The component's own switch. Transforms are always enabled.
  bool IsEnabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool IsAwake() const { return _awake; }

  // The registered type name ("Player", "Transform").
  const std::string& TypeName() const;

  template <class T>
  T* GetComponent() const;

  // Fields shown to content files and copied by Instantiate.
  virtual void Fields(Archive& archive) {}
  virtual void Inject(Injector& injector) {}

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) {}
  // The window gained (true) or lost (false) the input focus.
  virtual void OnApplicationFocus(bool focused) {}
  virtual void OnApplicationQuit() {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerStay(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}

  // Routines owned by this component. Starting one while the object is
  // inactive logs an error and returns an empty handle.
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(Coroutine handle);
  void StopAllCoroutines();

  uint8_t CallbackMask() const { return _callbacks; }

  template <class T>
  static constexpr uint8_t CallbacksOf() {
    uint8_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>) m |= kCallUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>)
      m |= kCallFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>)
      m |= kCallLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnBecameVisible), decltype(&Component::OnBecameVisible)> ||
                  !std::is_same_v<decltype(&T::OnBecameInvisible), decltype(&Component::OnBecameInvisible)>)
      m |= kCallVisibility;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), decltype(&Component::OnTriggerEnter)>)
      m |= kCallTriggerEnter;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), decltype(&Component::OnTriggerStay)>)
      m |= kCallTriggerStay;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerExit), decltype(&Component::OnTriggerExit)>)
      m |= kCallTriggerExit;
    return m;
  }

 private:
  friend class Engine;
  friend class GameObject;
  friend class TypeRegistry;
  friend class RoutineScheduler;
  friend class ContentReader;

  GameObject* _gameObject = nullptr;
  const struct TypeInfo* _type = nullptr;
  uint8_t _callbacks = 0;
  bool _enabled = true;
  bool _awake = false;
  bool _started = false;
  bool _startQueued = false;
  bool _enabledCalled = false;  // OnEnable ran and OnDisable has not yet
  int32_t _listIndex[3] = {-1, -1, -1};  // slots in the engine's update lists
  int32_t _routineCount = 0;             // live routines owned by this component
  int32_t _firstRoutine = -1;            // the scheduler's slot of the newest of them
};

}  // namespace engine

#include "engine/core/GameObject.h"

inline engine::Transform* engine::Component::GetTransform() const {
  return _gameObject ? _gameObject->GetTransform() : nullptr;
}

inline bool engine::Component::IsActiveAndEnabled() const {
  return _enabled && _gameObject && _gameObject->IsActiveInHierarchy();
}

template <class T>
T* engine::Component::GetComponent() const {
  return _gameObject ? _gameObject->template GetComponent<T>() : nullptr;
}
