#pragma once
// What one charge of a weapon hands to its level's firing: which charge of
// the volley it is (0 for the first after a reload), the shot counter the
// projectile firing writes, the run's pool, the weapon's numbers in force,
// the hero's transform, the weapon's nearest-enemy finder and the hero's
// last heading (a world direction on the ground). A new one for every charge.

#include <memory>

#include "engine/core/Math.h"

namespace engine {
class Transform;
}
class NeariestColliders;
class PoolManager;
class WeaponData;

class ChargeInfo {
 public:
  int ChargeNumber = 0;
  int ShotsCount = 0;
  PoolManager* Pool = nullptr;
  // Shared: projectiles and areas in flight keep the numbers they were
  // fired with after the weapon itself is gone (the run ends, the hero dies).
  std::shared_ptr<WeaponData> Data;
  engine::Transform* Parent = nullptr;
  NeariestColliders* NearestColliders = nullptr;
  engine::Vector3 ParentMoveDirection{0, 0, 1};
};
