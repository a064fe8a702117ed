#pragma once
// A weapon rule that puts a lasting effect on the hero (an aura's visible
// ring): it takes the effect from the pool, makes it a child of the hero at
// its feet and keeps its size at the weapon's scale times the effect's own
// every time the weapon's numbers are recomputed. The effect stays on the
// hero for the rest of the run; the rule remembers only the last one it made.

#include "engine/assets/Template.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/config/WeaponRule.h"

class ContiniousFXWeaponRule : public WeaponRule {
 public:
  void Fields(engine::Archive& a) override;
  void Execute(engine::Transform& hero, WeaponUpgradeData& upgradeData, WeaponData& currentData,
               PoolManager& pool) override;

  engine::GameObject* Fx() const { return _fx.Get(); }

 private:
  engine::AssetRef<engine::Template> _fxPrefab;
  engine::Vector3 _baseScale{1, 1, 1};  // run-time: the effect's own local scale
  engine::Ref<engine::GameObject> _fx;  // run-time: the last effect made
};
