/*
 * Shows an effect and books its return in the same call, so callers have nothing to clean up and
 * must not use the copy after its life time.
 */
#include "game/weapons/WeaponEffects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/foundation/PoolManager.h"

engine::GameObject* WeaponEffects::Show(PoolManager* pool, const engine::AssetRef<engine::Template>& effect,
                                        int charges, const engine::Vector3& position) {
  if (!pool || !effect || !effect->Root()) return nullptr;
  engine::GameObject* copy = pool->GetFromPool(effect->Root(), charges * 2);
  if (!copy) return nullptr;
  copy->GetTransform()->SetPosition(position);
  pool->ReturnToPool(copy, kEffectLifeTime);
  return copy;
}
