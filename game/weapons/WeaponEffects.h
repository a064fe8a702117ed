#pragma once
// Short-lived weapon effects (hit sparks, freeze bursts): a copy of the
// effect's template taken from the run's pool, put at a world position and
// handed back to the pool after kEffectLifeTime seconds of game time. A new
// pool for an effect starts with twice the weapon's charges.

#include "engine/assets/Template.h"
#include "engine/core/Archive.h"
#include "engine/core/Math.h"

class PoolManager;

class WeaponEffects {
 public:
  static constexpr float kEffectLifeTime = 2.0f;

  // The copy placed at `position`, or null when the effect or the pool is
  // missing (nothing is shown then).
  static engine::GameObject* Show(PoolManager* pool, const engine::AssetRef<engine::Template>& effect, int charges,
                                  const engine::Vector3& position);
};
