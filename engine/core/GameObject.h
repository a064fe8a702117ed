#pragma once
// An object in a scene: a name, a layer (0-31), an own active flag, a
// Transform and a list of components. It is active in the hierarchy when it
// and all its parents are active and it belongs to a loaded scene; template
// objects (held by the asset database) are never active in the hierarchy.
// Objects are made through GameObject::Create or Instantiate and removed with
// Destroy, which takes effect at the end of the frame.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class Scene;
class Transform;

// dynamic_cast<T*>(c), with the answer kept per concrete type of c: a
// failed cast compares type names for each base class on the way, and
// component lookups (in trigger callbacks, in updates) ask it thousands of
// times a frame. The cast's offset is the same for every object of one
// concrete type, so one real cast per type (and slot) is enough.
template <class T, class C>
T* CastComponent(C* c) {
  if (!c) return nullptr;
  struct Slot {
    const std::type_info* type = nullptr;
    std::intptr_t offset = 0;
    bool is = false;
  };
  thread_local Slot slots[64];
  const std::type_info* type = &typeid(*c);
  Slot& s = slots[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 63];
  if (s.type != type) {
    T* t = dynamic_cast<T*>(c);
    s.type = type;
    s.is = t != nullptr;
    s.offset = t ? reinterpret_cast<std::intptr_t>(t) - reinterpret_cast<std::intptr_t>(c) : 0;
  }
  return s.is ? reinterpret_cast<T*>(reinterpret_cast<std::intptr_t>(c) + s.offset) : nullptr;
}

class GameObject final : public Object {
 public:
  // Creates an active object at the root of the active scene.
  static GameObject* Create(std::string name = "GameObject");
  // Creates an object under parent (or at the root of the active scene).
  static GameObject* Create(std::string name, Transform* parent);
  // Creates an object outside every scene, as a template's part.
  static GameObject* CreateTemplateObject(std::string name);

  ~GameObject() override;

  // A game object and its Transform share one allocation, so that walking
  // many objects (activation, placement) touches neighbouring memory.
  static void* operator new(size_t size);
  static void operator delete(void* p);

  // The Transform lies at a fixed place after the object (no pointer to load).
  Transform* GetTransform() const;
  Scene* GetScene() const { return _scene; }

  int GetLayer() const { return _layer; }
  void SetLayer(int layer);

  bool IsActiveSelf() const { return _activeSelf; }
  bool IsActiveInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);
  // Starts loading what SetActive (and a pool's lookup of the object by id)
  // reads into the cache, for a caller that knows which object it activates
  // next (a large pool): two cache lines, neither found through the other.
  void PrefetchActivation() const;
  bool IsTemplate() const { return _isTemplate; }

  template <class T>
  T* AddComponent();
  // Adds a component made elsewhere (the type registry's factory).
  Component* AddComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : _components) {
      if (auto* t = CastComponent<T>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components) {
      if (auto* t = CastComponent<T>(c.get())) out.push_back(t);
    }
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
  // Whether a component of this object overrides OnBecameVisible or
  // OnBecameInvisible (kCallVisibility), disabled components included.
  bool HasVisibilityListener() const;
  // Moves on whenever such a component is added to a live object (not while
  // a template or a scene is put together), so that the render system knows
  // to look again at which renderers have listeners.
  static uint64_t VisibilityListenerAdds();
  // The same for the trigger callbacks: which of them (kCallTriggerEnter,
  // kCallTriggerStay, kCallTriggerExit) a component of this object
  // overrides, disabled components included, and a count that moves on
  // whenever a component with one is added to a live object, so that the
  // physics world knows to look again.
  uint8_t TriggerListeners() const;
  static uint64_t TriggerListenerAdds();

  // The first object with that name in the loaded scenes (active ones only).
  static GameObject* Find(std::string_view name);

 private:
  friend class Engine;
  friend class Transform;
  friend class SceneManager;
  friend class ContentReader;
  friend class Scene;
  GameObject(std::string name, bool isTemplate);
  void AttachComponent(Component* c);

  // What activating the object and finding it by id read: these and the
  // id and destroy flag that end Object lie in one cache line (operator new
  // places the object so); the Transform's parent and children lie in one
  // other line, at a fixed distance.
  std::vector<std::unique_ptr<Component>> _components;
  Scene* _scene = nullptr;
  int _layer = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = false;
  bool _isTemplate = false;
  bool _everActivated = false;
  int32_t _storeSlot = -1;  // slot in the engine's object store
  int32_t _rootIndex = -1;  // place among its scene's roots, when it is one
};

}  // namespace engine

#include "engine/core/Transform.h"
