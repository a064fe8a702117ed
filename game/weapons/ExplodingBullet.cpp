/*
 * Replaces the plain bullet's contact with a single explosion through a separate area object. The
 * area must be handed over with SetDamageArea before each throw, which also rearms the explosion.
 */
#include "game/weapons/ExplodingBullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/foundation/LayerEnum.h"
#include "game/weapons/DamageArea.h"
#include "game/weapons/WeaponData.h"

void ExplodingBullet::SetDamageArea(DamageArea* area) {
  DamageArea* previous = _damageArea.Get();
  // An exploded area already has its return scheduled by Explode, so returning it here would do so
  // twice.
  if (previous && previous != area && !_exploded && !previous->GetGameObject()->IsActiveSelf()) {
    if (PoolManager* pool = _poolManager.Get()) pool->ReturnToPool(previous->GetGameObject());
  }
  _damageArea = area;
  _exploded = false;
}

void ExplodingBullet::HandleContact(engine::Collider& other) {
  const int layer = other.GetLayer();
  if (layer != static_cast<int>(LayerEnum::Enemy) && layer != static_cast<int>(LayerEnum::Obstacle) &&
      layer != static_cast<int>(LayerEnum::Ground)) {
    return;
  }
  ShowHitEffect();
  Explode();
  // Comes last because its event may give this copy back to the pool, while the steps above still
  // need its position and area.
  SetInactive();
}

void ExplodingBullet::Explode() {
  DamageArea* area = _damageArea.Get();
  if (!area || _exploded) return;
  _exploded = true;
  const engine::Vector3 at = GetTransform()->GetPosition();
  engine::GameObject* go = area->GetGameObject();
  go->GetTransform()->SetPosition(engine::Vector3(at.x, 0, at.z));
  go->SetActive(true);
  area->Fire();
  if (PoolManager* pool = _poolManager.Get()) pool->ReturnToPool(go, _data ? _data->LifeTime() : 0.0f);
}
