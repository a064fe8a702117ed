#pragma once
// How a projectile moves: the base of the straight, boomerang and orbit
// movements on a projectile's root. The weapon's firing calls Setup (the
// weapon's numbers, the direction), SetStartPosition (relative to the hero)
// and StartMovement; from then on the movement drives the projectile's rigid
// body every fixed step while IsMoving is set. Speed is in units per second
// (degrees per second for orbits).

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/TrailRenderer.h"

class ChargeInfo;
class WeaponData;

class BaseMovement : public engine::Component {
 public:
  void Fields(engine::Archive& a) override;

  // Clears the trail, so that a reused projectile draws no streak from its
  // old place, then moves.
  virtual void StartMovement();
  virtual void StopMovement();
  virtual void Setup(ChargeInfo& info) = 0;
  virtual void SetStartPosition(ChargeInfo& info, const engine::Vector3& offset) = 0;

  engine::TrailRenderer* Trail() const { return _trail.Get(); }

  std::shared_ptr<WeaponData> Data;
  float Speed = 0;
  bool IsMoving = false;

 protected:
  engine::Ref<engine::TrailRenderer> _trail;  // optional, set on the template
};
