#pragma once
// A special rule of a weapon set, run when the hero gets the weapon, at its
// level-ups or before every charge. The rules themselves (a lasting effect on
// the hero, ...) belong to the weapons and derive from this.

#include "engine/assets/Asset.h"

namespace engine {
class Transform;
}
class PoolManager;
class WeaponData;
class WeaponUpgradeData;

class WeaponRule : public engine::Asset {
 public:
  virtual void Execute(engine::Transform& hero, WeaponUpgradeData& upgradeData, WeaponData& currentData,
                       PoolManager& pool) = 0;
};
