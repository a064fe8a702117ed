#pragma once
// A projectile flying in a straight line at the weapon's speed. Its
// direction is chosen at Setup from the weapon's type and target (towards an
// enemy, along the hero's heading, the star patterns, at random, or for a
// thrown weapon towards a ground point near the hero), spread by the
// weapon's scatter angle. While it has penetration left it may ricochet off
// enemies or walls (when the weapon says so): mirrored off the surface it
// touched, or turned by 120 to 239 degrees when no surface is found ahead.
// This ricochet count runs apart from the Bullet's own penetration count.
//
// Angles are degrees about the vertical axis; the direction at t degrees is
// (sin t, 0, cos t), so 0 is +Z and 90 is +X.

#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "game/weapons/BaseMovement.h"

class ForwardMovement : public BaseMovement {
 public:
  void Fields(engine::Archive& a) override;
  void Awake() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;

  void Setup(ChargeInfo& info) override;
  // The projectile at the hero's position plus offset.
  void SetStartPosition(ChargeInfo& info, const engine::Vector3& offset) override;

  // The direction before normalising and scatter, for the charge's weapon
  // and target; p is the projectile's position now. Draws from the game's
  // random source (a point in the unit sphere first, whatever the target).
  static engine::Vector3 AimingDirection(const ChargeInfo& info, const engine::Vector3& p);
  // The direction at `degrees` about the vertical axis.
  static engine::Vector3 DirectionAt(float degrees);
  // d turned by `degrees` about the vertical axis.
  static engine::Vector3 Turn(const engine::Vector3& d, float degrees);

  int PenetrationCount() const { return _penetrationCount; }
  engine::Rigidbody* Body() const { return _rb.Get(); }

  engine::Vector3 Direction{0, 0, 0};

 protected:
  // Turns the projectile to face along Direction (world up as up); nothing
  // for a direction without length or straight up or down, and nothing when
  // it already faces that way (turning a body makes the physics re-place
  // its trigger, so it is done only when the direction changes).
  void FaceDirection();
  void Ricochet(engine::Collider& other);

  bool _rotateToDirection = false;
  engine::Ref<engine::Rigidbody> _rb;  // set on the template
  int _penetrationCount = 0;           // ricochets left
  engine::Vector3 _facing{0, 0, 0};     // the direction last turned to
};
