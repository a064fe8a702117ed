#pragma once
// The moving body of a GameObject, carrying the colliders on its object and
// on children that have no Rigidbody of their own. Dynamic bodies move by
// their velocity and are pushed apart by solid contacts; kinematic ones move
// only as told (velocity, MovePosition) and push dynamic ones aside. A body
// that carries only triggers feels no contact force either way and is moved
// by the world itself, without a Box2D body.
//
// Units: world units and seconds. The body moves on the ground plane (x, z)
// through the physics step; its height (y) follows the vertical velocity
// component, without gravity. Values set before the body exists (no physics
// world yet, or the object inactive) are kept and applied when it does.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine {

class PhysicsWorld;

class Rigidbody final : public Component {
 public:
  ~Rigidbody() override;

  void Fields(Archive& archive) override;
  void OnEnable() override;
  void OnDisable() override;

  Vector3 GetVelocity() const;
  void SetVelocity(const Vector3& velocity);
  // Where the body is now (its transform's height included).
  Vector3 GetPosition() const;
  // Moves the body there at once (a teleport; contacts follow at the next step).
  void SetPosition(const Vector3& position);
  Quaternion GetRotation() const;
  void SetRotation(const Quaternion& rotation);
  // Moves the body to the position during the next physics step (solid
  // shapes on the way stop a dynamic body; triggers report where it ends up).
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation) { SetRotation(rotation); }

  bool IsKinematic() const { return _isKinematic; }
  void SetKinematic(bool kinematic);
  // Contacts never turn the body (its rotation stays what code sets).
  bool GetFreezeRotation() const { return _freezeRotation; }
  void SetFreezeRotation(bool freeze);
  float GetMass() const { return _mass; }
  void SetMass(float mass);
  // Linear damping, per second.
  float GetDrag() const { return _drag; }
  void SetDrag(float drag);

 private:
  friend class PhysicsWorld;
  void Changed();

  bool _isKinematic = false;
  bool _freezeRotation = false;
  float _mass = 1.0f;
  float _drag = 0.0f;

  Vector3 _velocity{0, 0, 0};  // kept while no body exists; y is always kept here
  bool _hasMove = false;       // a MovePosition waits for the next step
  Vector3 _moveTarget{0, 0, 0};

  PhysicsWorld* _world = nullptr;  // set while registered
  int _body = -1;                  // slot in the world's body table
  // The Box2D body of that slot while it has one (set and cleared by the
  // world with the slot's), so that the setters called for every enemy on
  // every step go straight to it.
  b2Body* _b2Body = nullptr;
};

}  // namespace engine
