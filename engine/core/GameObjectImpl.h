#pragma once
// Template bodies of GameObject that need Transform; included by Transform.h.

#include "engine/core/GameObject.h"

namespace engine {

inline void GameObject::PrefetchObject() const {
  __builtin_prefetch(this);  // the instance id
  __builtin_prefetch(&_activeSelf);
}

inline void GameObject::PrefetchActivation() const { __builtin_prefetch(_transform->ParentAddress()); }

template <class T>
T* GameObject::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>);
  auto c = std::make_unique<T>();
  T* raw = c.get();
  c->_callbacks = Component::CallbacksOf<T>();
  AddComponent(std::move(c));
  return raw;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !_activeInHierarchy && !_isTemplate) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : _transform->Children()) {
    if (T* t = child->GetGameObject()->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !_activeInHierarchy && !_isTemplate) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (Transform* child : _transform->Children()) {
    for (T* t : child->GetGameObject()->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (Transform* t = _transform; t; t = t->GetParent()) {
    if (T* c = t->GetGameObject()->GetComponent<T>()) return c;
  }
  return nullptr;
}

}  // namespace engine
