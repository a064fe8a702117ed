/*
 * Places the projectile on a circle around the hero from an angle that grows by Speed each second.
 * Setup must run before SetStartPosition, which reads the radius, charges and speed from Data. The
 * circle's centre is read afresh every fixed step, so the orbit travels with the hero.
 */
#include "game/weapons/OrbitMovement.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/weapons/ChargeInfo.h"
#include "game/weapons/WeaponData.h"

namespace {
constexpr float kDegToRad = 0.017453292f;
}

void OrbitMovement::Fields(engine::Archive& a) {
  BaseMovement::Fields(a);
  a.Field("_rb", _rb);
}

void OrbitMovement::Awake() {
  if (!_rb) _rb = GetComponent<engine::Rigidbody>();
}

void OrbitMovement::Setup(ChargeInfo& info) {
  Data = info.Data;
  Speed = Data ? Data->ProjectileSpeed() : 0;
  _target = info.Parent;
}

void OrbitMovement::SetStartPosition(ChargeInfo& info, const engine::Vector3& offset) {
  _curAngle = 0;
  if (Data && Data->OrbitSpawnType() == OrbitProjectileSpawnType::InOrder) {
    const int spacing = Data->Charges() != 0 ? 360 / Data->Charges() : 0;
    // Starting from the shared clock keeps charges fired at different moments evenly apart. At
    // speed 90 with 3 charges, charge 1 placed at time 2 starts at 180 + 120 = 300 degrees.
    _curAngle = engine::Time::FixedTime() * Data->ProjectileSpeed() +
                static_cast<float>(spacing) * static_cast<float>(info.ChargeNumber);
  }
  const engine::Vector3 h = info.Parent ? info.Parent->GetPosition() : engine::Vector3(0);
  const float r = Data ? Data->Radius() : 0;
  const float a = _curAngle * kDegToRad;
  const engine::Vector3 at = engine::Vector3(h.x + r * std::cos(a), 0, h.z + r * std::sin(a)) + offset;
  if (engine::Rigidbody* rb = _rb.Get()) {
    rb->SetPosition(at);
  } else {
    GetTransform()->SetPosition(at);
  }
}

void OrbitMovement::FixedUpdate() {
  if (!IsMoving || !Data) return;
  engine::Transform* target = _target.Get();
  if (!target) return;
  const float old = _curAngle * kDegToRad;
  _curAngle += engine::Time::FixedDeltaTime() * Speed;
  const engine::Vector3 t = target->GetPosition();
  const float r = Data->Radius();
  // Uses the angle from before this step's advance, so the first step after the start keeps the
  // starting angle. Height stays the projectile's own.
  const engine::Vector3 at(t.x + r * std::cos(old), GetTransform()->GetPosition().y, t.z + r * std::sin(old));
  if (engine::Rigidbody* rb = _rb.Get()) {
    rb->MovePosition(at);
  } else {
    GetTransform()->SetPosition(at);
  }
}
