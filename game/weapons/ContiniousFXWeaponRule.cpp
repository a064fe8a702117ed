#include "game/weapons/ContiniousFXWeaponRule.h"

#include "engine/core/Archive.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/foundation/PoolManager.h"
#include "game/weapons/WeaponData.h"

namespace {
constexpr int kFxPoolSize = 2;
}

void ContiniousFXWeaponRule::Fields(engine::Archive& a) { a.Field("_fxPrefab", _fxPrefab); }

void ContiniousFXWeaponRule::Execute(engine::Transform& hero, WeaponUpgradeData&, WeaponData& currentData,
                                     PoolManager& pool) {
  if (!_fxPrefab) {
    engine::Log::Error("weapon rule \"" + Path() + "\": _fxPrefab is not set");
    return;
  }
  engine::GameObject* fx = pool.GetFromPool(_fxPrefab->Root(), kFxPoolSize);
  if (!fx) return;
  _fx = fx;
  fx->GetTransform()->SetParent(&hero, false);
  fx->GetTransform()->SetLocalPosition(engine::Vector3(0, 0, 0));
  // The template's own size: a reused copy may still carry an old run's scale.
  _baseScale = _fxPrefab->Root()->GetTransform()->GetLocalScale();
  // The subscription goes with the weapon's numbers, which end with the weapon.
  currentData.OnDataUpdate.Add([this](WeaponData* data) {
    if (engine::GameObject* effect = _fx.Get()) effect->GetTransform()->SetLocalScale(_baseScale * data->ScaleMod());
  });
}
