/*
 * Stores placement relative to the parent and derives world values by walking the parent chain, so
 * nothing cached has to be invalidated when an ancestor moves. World setters convert their
 * argument into the parent's space and write the local fields. The parent pointer, the parent's
 * child list and the scene's root list describe one hierarchy and must change together, which
 * SetParent does. Sibling order is the order of those lists.
 */
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Archive.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void Transform::Fields(Archive& a) {
  a.Field("position", _localPosition);
  a.Field("rotation", _localRotation);
  a.Field("scale", _localScale);
}

void Transform::SetPosition(const Vector3& world) {
  _localPosition = _parent ? _parent->InverseTransformPoint(world) : world;
}

Quaternion Transform::ParentRotation() const { return _parent->GetRotation(); }

void Transform::SetRotation(const Quaternion& world) {
  // World rotation is parent times local, so local is the inverse of the parent's rotation times
  // world; quaternion products do not commute, so the order matters.
  _localRotation = _parent ? glm::inverse(_parent->GetRotation()) * world : world;
}

Vector3 Transform::ParentLossyScale() const { return _parent->GetLossyScale(); }

void Transform::GetPositionAndLossyScale(Vector3& position, Vector3& lossyScale) const {
  // The chain from this one up; a deeper one than objects have takes the
  // two walks.
  constexpr int kDepth = 8;
  // Filled from this transform upwards: chain[0] is this one and chain[n - 1] the root when the
  // walk completes.
  const Transform* chain[kDepth];
  int n = 0;
  const Transform* t = this;
  for (; t && n < kDepth; t = t->_parent) chain[n++] = t;
  // A transform left over means more than eight levels; the array holds just part of the chain, so
  // the separate walks take over.
  if (t) {
    position = GetPosition();
    lossyScale = GetLossyScale();
    return;
  }
  Vector3 p = _localPosition;
  // Starts at the parent, because the local position is already in the parent's space. A local x
  // of 3 under an unrotated parent with scale 2 and position 10 gives 3 * 2 + 10 = 16.
  for (int i = 1; i < n; ++i) p = chain[i]->_localRotation * (p * chain[i]->_localScale) + chain[i]->_localPosition;
  position = p;
  // The product from the root down, in GetLossyScale's order.
  Vector3 s = chain[n - 1]->_localScale;
  // Multiplying in the same order as the recursive walk keeps floating-point rounding the same as
  // well.
  for (int i = n - 2; i >= 0; --i) s = s * chain[i]->_localScale;
  lossyScale = s;
}

// Recursion undoes the root first and this level last. Within a level the steps of TransformPoint
// run backwards: subtract the position, unrotate, divide by the scale. With position 10 and scale
// 2, 16 becomes (16 - 10) / 2 = 3.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  Vector3 p = _parent ? _parent->InverseTransformPoint(world) : world;
  p = glm::inverse(_localRotation) * (p - _localPosition);
  // An axis scaled to zero has no inverse; its coordinate becomes 0 instead of a division by zero.
  for (int i = 0; i < 3; ++i) p[i] = _localScale[i] != 0 ? p[i] / _localScale[i] : 0;
  return p;
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
  Vector3 dir = target - GetPosition();
  // A target at this position gives no direction to normalise, so the rotation stays as it is.
  if (glm::length(dir) < 1e-6f) return;
  SetRotation(glm::quatLookAtLH(glm::normalize(dir), up));
}

Transform* Transform::GetRoot() {
  Transform* t = this;
  while (t->_parent) t = t->_parent;
  return t;
}

// Counts the transform itself as its own child, which SetParent relies on to refuse a parent equal
// to this.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->_parent) {
    if (t == ancestor) return true;
  }
  return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  if (parent && parent->IsChildOf(this)) {
    Log::Error("cannot move " + GetGameObject()->GetName() + " under its own descendant " +
               parent->GetGameObject()->GetName());
    return;
  }
  GameObject* go = GetGameObject();
  // World values are read before the links change; afterwards the same getters would walk the new
  // parent chain.
  const Vector3 worldPos = GetPosition();
  const Quaternion worldRot = GetRotation();
  const Vector3 worldScale = GetLossyScale();

  Engine* e = Engine::Current();
  if (_parent) {
    _parent->RemoveChild(this);
  } else if (go->_scene) {
    go->_scene->RemoveRoot(go);
  }
  _parent = parent;
  if (parent) {
    parent->_children.push_back(this);
    // A template part moved under a scene object becomes part of that scene.
    GameObject* pgo = parent->GetGameObject();
    if (pgo->_scene != go->_scene || pgo->_isTemplate != go->_isTemplate) {
      // Each GameObject holds its own scene pointer, so the whole subtree is visited, with an
      // explicit stack in place of recursion.
      std::vector<Transform*> stack{this};
      while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->GetGameObject()->_scene = pgo->_scene;
        for (Transform* c : t->_children) stack.push_back(c);
      }
    }
  } else {
    // The object's own scene comes first; the active scene is the fallback for an object that has
    // none.
    Scene* scene = go->_scene ? go->_scene : (e ? e->Scenes().GetActiveScene() : nullptr);
    go->_scene = nullptr;
    if (e && !go->_isTemplate) e->PlaceInScene(go, scene);
  }

  if (worldPositionStays) {
    // _parent already points to the new parent here, so both setters convert into its space.
    SetPosition(worldPos);
    SetRotation(worldRot);
    const Vector3 ps = parent ? parent->GetLossyScale() : Vector3(1);
    // Dividing by the new parent's lossy scale keeps the world scale: 6 under a parent of 2 gives
    // a local 3. On a zero axis no local value can restore it, so the world value is stored.
    for (int i = 0; i < 3; ++i) _localScale[i] = ps[i] != 0 ? worldScale[i] / ps[i] : worldScale[i];
  }
  if (e && !go->_isTemplate) e->RefreshActive(go);
}

void Transform::RemoveChild(Transform* child) {
  for (size_t i = _children.size(); i-- > 0;) {
    if (_children[i] == child) {
      _children.erase(_children.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= static_cast<int>(_children.size())) return nullptr;
  return _children[index];
}

int Transform::GetSiblingIndex() const {
  const GameObject* go = GetGameObject();
  const auto find = [&](const auto& list, const auto* item) {
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i] == item) return static_cast<int>(i);
    }
    return 0;
  };
  if (_parent) return find(_parent->_children, this);
  if (go->_scene) return go->_scene->RootIndex(go);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  // The item is removed before the index is clamped, so the index refers to the list without it.
  // Moving A in A, B, C to index 5 leaves B, C, clamps to 2 and gives B, C, A.
  auto move = [index](auto& list, auto* item) {
    std::erase(list, item);
    const int i = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + i, item);
  };
  GameObject* go = GetGameObject();
  if (_parent) {
    move(_parent->_children, this);
  } else if (go->_scene) {
    go->_scene->RemoveRoot(go);
    go->_scene->InsertRoot(go, index);
  }
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Takes the first child with a matching name at each level and does not back up to try a namesake.
// An empty path returns this transform, "." stays on the current level, and a missing part ends
// the search with null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty() && t) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    if (part == ".") {
      next = t;
    } else {
      for (Transform* c : t->_children) {
        if (c->GetGameObject()->GetName() == part) {
          next = c;
          break;
        }
      }
    }
    t = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(t);
}

std::string Transform::Path() const {
  std::string path = GetGameObject()->GetName();
  for (const Transform* t = _parent; t; t = t->_parent) path = t->GetGameObject()->GetName() + "/" + path;
  return path;
}

}  // namespace engine
