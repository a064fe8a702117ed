#pragma once
// The base of the shapes that take part in physics (SphereCollider,
// CapsuleCollider, BoxCollider): solid or a trigger, on its GameObject's
// layer, taking part while the component is enabled and its object active.
//
// Physics runs on the ground plane (world X-Z); a collider is the upright
// prism of its footprint (ColliderShape) between two heights, and two
// colliders touch when both their footprints and their height ranges overlap.
// Sizes are local and follow the transform's scale; only the transform's turn
// about the vertical axis turns the footprint (tilts are ignored).
//
// A collider moves with the Rigidbody on its object or, failing that, on the
// nearest parent (the parent's body then carries it). Without any Rigidbody it
// stays where its transform puts it. Trigger callbacks go to the components
// of the collider's own object (see PhysicsWorld).

#include "engine/core/Component.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
 public:
  ~Collider() override;

  void Fields(Archive& archive) override;
  void OnEnable() override;
  void OnDisable() override;

  bool IsTrigger() const { return _isTrigger; }
  void SetIsTrigger(bool trigger);
  // Local offset of the shape from the object's origin.
  const Vector3& GetCenter() const { return _center; }
  void SetCenter(const Vector3& center);
  int GetLayer() const;

  // The Rigidbody that carries this collider (on its object or a parent), or null.
  Rigidbody* GetAttachedRigidbody() const;

  // The collider's prism as the transform places it now.
  virtual void ComputeShape(ColliderShape& out) const = 0;
  Bounds GetBounds() const;

 protected:
  // Shape fields changed: the physics world rebuilds the shape before its next step.
  void Changed();
  // World centre of the shape and the scale that applies to its sizes.
  Vector3 WorldCenter() const;
  Vector3 WorldScale() const;

  Vector3 _center{0, 0, 0};
  bool _isTrigger = false;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* _world = nullptr;  // set while registered
  int _record = -1;                // slot in the world's collider table
};

}  // namespace engine
