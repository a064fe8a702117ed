/*
 * Finds a game object's Transform by address arithmetic and builds component lookups on it:
 * downward searches recurse depth first through the Transform's children, upward ones follow its
 * parents. Each search tests an object's own components before moving on.
 */
#pragma once
// Template bodies of GameObject that need Transform; included by Transform.h.

#include <new>

#include "engine/core/GameObject.h"
#include "engine/core/LookAhead.h"

namespace engine {

namespace detail {
// Where a game object's Transform lies in the object's allocation.
inline constexpr size_t kTransformOffset =
    (sizeof(GameObject) + alignof(Transform) - 1) / alignof(Transform) * alignof(Transform);
}  // namespace detail

// Valid only because the constructor builds the Transform at this same offset, in room that the
// class's operator new reserves behind the object.
inline Transform* GameObject::GetTransform() const {
  auto* at = reinterpret_cast<const char*>(this) + detail::kTransformOffset;
  return std::launder(reinterpret_cast<Transform*>(const_cast<char*>(at)));
}

HF_LOOK_AHEAD void GameObject::PrefetchActivation() const {
  __builtin_prefetch(&_activeSelf);  // the flags, components, scene and id
  __builtin_prefetch(GetTransform()->ParentAddress());
}

template <class T>
T* GameObject::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>);
  auto c = std::make_unique<T>();
  T* raw = c.get();
  // Set while T is still known; the overload called next replaces it only if the type registry
  // knows the type.
  c->_callbacks = Component::CallbacksOf<T>();
  AddComponent(std::move(c));
  return raw;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  // Templates are never active in the hierarchy, so they are exempt; otherwise an inactive object
  // hides its whole subtree.
  if (!includeInactive && !_activeInHierarchy && !_isTemplate) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : GetTransform()->Children()) {
    if (T* t = child->GetGameObject()->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !_activeInHierarchy && !_isTemplate) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (Transform* child : GetTransform()->Children()) {
    for (T* t : child->GetGameObject()->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  // Starts at this object itself and ignores active flags.
  for (Transform* t = GetTransform(); t; t = t->GetParent()) {
    if (T* c = t->GetGameObject()->GetComponent<T>()) return c;
  }
  return nullptr;
}

}  // namespace engine
