#pragma once
// Placement of a GameObject: local position, rotation and scale relative to
// its parent, the ordered list of its children, and its sibling index. World
// values are computed from the parent chain when asked for.

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform final : public Component {
 public:
  // Transforms live inside their GameObject's allocation (see GameObject);
  // the GameObject frees that memory.
  static void operator delete(void*) {}

  void Fields(Archive& archive) override;

  const Vector3& GetLocalPosition() const { return _localPosition; }
  void SetLocalPosition(const Vector3& p) { _localPosition = p; }
  const Quaternion& GetLocalRotation() const { return _localRotation; }
  void SetLocalRotation(const Quaternion& q) { _localRotation = q; }
  const Vector3& GetLocalScale() const { return _localScale; }
  void SetLocalScale(const Vector3& s) { _localScale = s; }
  Vector3 GetLocalEulerAngles() const { return ToEulerDegrees(_localRotation); }
  void SetLocalEulerAngles(const Vector3& degrees) { _localRotation = EulerDegrees(degrees); }

  // Inline for a root object, the usual case of the world's movers.
  Vector3 GetPosition() const { return _parent ? _parent->TransformPoint(_localPosition) : _localPosition; }
  void SetPosition(const Vector3& world);
  Quaternion GetRotation() const { return _parent ? ParentRotation() * _localRotation : _localRotation; }
  void SetRotation(const Quaternion& world);
  Vector3 GetEulerAngles() const { return ToEulerDegrees(GetRotation()); }
  void SetEulerAngles(const Vector3& degrees) { SetRotation(EulerDegrees(degrees)); }
  // Product of the scales up the chain (exact without rotated, skewed parents).
  Vector3 GetLossyScale() const { return _parent ? ParentLossyScale() * _localScale : _localScale; }

  Vector3 Forward() const { return GetRotation() * Vector3(0, 0, 1); }
  Vector3 Right() const { return GetRotation() * Vector3(1, 0, 0); }
  Vector3 Up() const { return GetRotation() * Vector3(0, 1, 0); }
  void Translate(const Vector3& worldOffset) { SetPosition(GetPosition() + worldOffset); }
  void LookAt(const Vector3& worldTarget, const Vector3& up = Vector3(0, 1, 0));

  Vector3 TransformPoint(const Vector3& local) const;
  // The world position and the lossy scale together, in one walk up the
  // chain: the same values as GetPosition and GetLossyScale.
  void GetPositionAndLossyScale(Vector3& position, Vector3& lossyScale) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const { return GetRotation() * local; }
  Vector3 InverseTransformDirection(const Vector3& world) const {
    return glm::inverse(GetRotation()) * world;
  }

  Transform* GetParent() const { return _parent; }
  // Where the parent and the children are held (for a cache prefetch).
  const void* ParentAddress() const { return &_parent; }
  // Moves this object under parent (null: the root of its scene). With
  // worldPositionStays the world placement is kept, otherwise the local one.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* GetRoot();

  const std::vector<Transform*>& Children() const { return _children; }
  int ChildCount() const { return static_cast<int>(_children.size()); }
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  bool IsChildOf(const Transform* ancestor) const;

  // A direct child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view nameOrPath) const;
  // The path of names from the root to this object ("Canvas/Panel/Title").
  std::string Path() const;

 private:
  friend class GameObject;
  friend class Engine;
  // Takes one child out of the list, searching from the end (the usual case).
  void RemoveChild(Transform* child);
  // The parent's world rotation and lossy scale (out of line: they recurse).
  Quaternion ParentRotation() const;
  Vector3 ParentLossyScale() const;
  friend class ContentReader;
  Vector3 _localPosition{0, 0, 0};
  Quaternion _localRotation{1, 0, 0, 0};
  Vector3 _localScale{1, 1, 1};
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
};

// Up the chain, nearest first: each level scales, turns and moves the point
// into its parent's space.
inline Vector3 Transform::TransformPoint(const Vector3& local) const {
  Vector3 p = local;
  for (const Transform* t = this; t; t = t->_parent) p = t->_localRotation * (p * t->_localScale) + t->_localPosition;
  return p;
}

}  // namespace engine

#include "engine/core/GameObjectImpl.h"
