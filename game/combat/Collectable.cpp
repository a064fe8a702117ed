/*
 * Moves a pick-up towards the magnet that marked it. Position reads, and Setup and ManualUpdate
 * write, the rigid body when there is one and the transform otherwise, so both sides must choose
 * alike.
 */
#include "game/combat/Collectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/combat/MagnetCollider.h"

void Collectable::Fields(engine::Archive& a) { a.Field("_rigidbody", _rigidbody); }

void Collectable::Awake() {
  // A body named in the template wins; the object's own is only the fallback.
  if (!_rigidbody) _rigidbody = GetComponent<engine::Rigidbody>();
}

engine::Vector3 Collectable::Position() const {
  if (engine::Rigidbody* body = _rigidbody.Get()) return body->GetPosition();
  return GetTransform()->GetPosition();
}

void Collectable::Setup(const engine::Vector3& position) {
  if (engine::Rigidbody* body = _rigidbody.Get()) {
    body->SetPosition(position);
  } else {
    GetTransform()->SetPosition(position);
  }
  _magnetTarget = nullptr;
}

void Collectable::ManualUpdate() {
  if (!IsEnabled()) return;
  MagnetCollider* magnet = _magnetTarget.Get();
  if (!magnet) return;
  // The height difference counts in the direction's length, so a magnet
  // standing higher or lower pulls more slowly across the ground.
  const engine::Vector3 p = Position();
  const engine::Vector3 d = engine::SafeNormalize(magnet->GetTransform()->GetPosition() - p);
  const float step = magnet->Speed() * engine::Time::DeltaTime();
  // With the magnet 3 across and 4 up, d is (0.6, 0.8, 0); a step of 0.1 then moves 0.06 across.
  const engine::Vector3 next(p.x + d.x * step, p.y, p.z + d.z * step);
  if (engine::Rigidbody* body = _rigidbody.Get()) {
    body->SetPosition(next);
  } else {
    GetTransform()->SetPosition(next);
  }
}
