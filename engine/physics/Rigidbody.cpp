/*
 * Keeps a body's settings and motion and passes changes on to the physics world while registered
 * with one. With a Box2D body, ground-plane velocity and position are read from it; without one,
 * the stored velocity and the transform answer. Setting a mass, drag or flag to the value it
 * already has does not reach the world.
 */
#include "engine/physics/Rigidbody.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/Archive.h"
#include "engine/core/Transform.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Rigidbody::~Rigidbody() {
  if (_world) _world->RemoveRigidbody(this);
}

void Rigidbody::Fields(Archive& a) {
  a.Field("isKinematic", _isKinematic);
  a.Field("freezeRotation", _freezeRotation);
  a.Field("mass", _mass).Min(0.0001f);
  a.Field("drag", _drag).Min(0.0f);
}

void Rigidbody::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->AddRigidbody(this);
}

void Rigidbody::OnDisable() {
  if (_world) _world->RemoveRigidbody(this);
}

void Rigidbody::Changed() {
  if (_world) _world->RigidbodyChanged(this);
}

Vector3 Rigidbody::GetVelocity() const {
  // Box2D's y is the world's z: a body velocity of (3, 4) with a stored height speed of 1 reads
  // back as (3, 1, 4).
  if (b2Body* body = _b2Body) {
    const b2Vec2 v = body->GetLinearVelocity();
    return Vector3(v.x, _velocity.y, v.y);
  }
  return _velocity;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
  // Stored even when a Box2D body takes x and z, because that body has no place for the height
  // speed.
  _velocity = velocity;
  if (b2Body* body = _b2Body) {
    body->SetLinearVelocity(b2Vec2(velocity.x, velocity.z));
  } else if (_world) {
    _world->RigidbodyStirred(this);
  }
}

Vector3 Rigidbody::GetPosition() const {
  const Vector3 p = GetTransform()->GetPosition();
  if (b2Body* body = _b2Body) {
    const b2Vec2 b = body->GetPosition();
    return Vector3(b.x, p.y, b.y);
  }
  return p;
}

void Rigidbody::SetPosition(const Vector3& position) {
  GetTransform()->SetPosition(position);
  // Drops a waiting MovePosition, whose older target would otherwise still be pending after this
  // teleport.
  _hasMove = false;
  if (_world) _world->RigidbodyMoved(this);
}

Quaternion Rigidbody::GetRotation() const { return GetTransform()->GetRotation(); }

void Rigidbody::SetRotation(const Quaternion& rotation) {
  GetTransform()->SetRotation(rotation);
  if (_world) _world->RigidbodyMoved(this);
}

void Rigidbody::MovePosition(const Vector3& position) {
  if (!_world) {  // nothing steps this body: go there at once
    GetTransform()->SetPosition(position);
    return;
  }
  // One target is held, so a second call before the step replaces the first.
  _hasMove = true;
  _moveTarget = position;
  _world->RigidbodyStirred(this);
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (kinematic == _isKinematic) return;
  _isKinematic = kinematic;
  Changed();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  if (freeze == _freezeRotation) return;
  _freezeRotation = freeze;
  Changed();
}

void Rigidbody::SetMass(float mass) {
  // Clamped before the comparison, so a mass of 0 becomes 0.0001 and asking for 0 again changes
  // nothing.
  mass = std::max(mass, 0.0001f);
  if (mass == _mass) return;
  _mass = mass;
  Changed();
}

void Rigidbody::SetDrag(float drag) {
  drag = std::max(drag, 0.0f);
  if (drag == _drag) return;
  _drag = drag;
  Changed();
}

}  // namespace engine
