#pragma once
// A projectile circling the hero at the weapon's radius, Speed degrees per
// second, at the height its start offset gave it. Evenly spread start angles
// (by charge number, aligned to game time) let a volley ring the hero.
// Angles here run from +X towards +Z: the point at a degrees is
// (R cos a, 0, R sin a) around the hero.

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/weapons/BaseMovement.h"

class OrbitMovement : public BaseMovement {
 public:
  void Fields(engine::Archive& a) override;
  void Awake() override;
  void FixedUpdate() override;

  void Setup(ChargeInfo& info) override;
  void SetStartPosition(ChargeInfo& info, const engine::Vector3& offset) override;

  float CurrentAngle() const { return _curAngle; }

 private:
  engine::Ref<engine::Rigidbody> _rb;  // set on the template
  engine::Ref<engine::Transform> _target;  // the hero
  float _curAngle = 0;                  // degrees
};
