/*
 * Fires real projectiles and damage areas for each kind of weapon level. Every firing checks the
 * charge, finds its templates, takes pooled copies through TakeShot or TakeArea, sets them up from
 * the ChargeInfo, books their return and only then starts them. A missing template or component is
 * logged with the level's path and ends the charge without a shot. Copies are reused, so whatever
 * is set or subscribed on one has to be renewed or replaced at its next use.
 */
#include "game/weapons/WeaponFiring.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/combat/NeariestColliders.h"
#include "game/config/AreaDamageWeaponConfig.h"
#include "game/config/FreezeProjectileWeaponConfig.h"
#include "game/config/ProjectileWeaponConfig.h"
#include "game/config/ThrowableAreaDamageWeaponConfig.h"
#include "game/foundation/PoolManager.h"
#include "game/weapons/BaseMovement.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/ChargeInfo.h"
#include "game/weapons/DamageArea.h"
#include "game/weapons/ExplodingBullet.h"
#include "game/weapons/FreezeBulletModifier.h"
#include "game/weapons/WeaponData.h"

namespace {

// Projectiles start at this height above the hero's feet.
const engine::Vector3 kShotOffset(0, 0.5f, 0);

// Drops the height and scales the rest to length 1: (3, 7, 4) becomes (0.6, 0, 0.8). A vector with
// almost no flat part gives zero instead of a division by nearly 0, so an offset built on it
// vanishes.
engine::Vector3 FlatNormalized(engine::Vector3 v) {
  v.y = 0;
  const float length = glm::length(v);
  return length > 0.00001f ? v / length : engine::Vector3(0, 0, 0);
}

// The template's root, or null with an error naming the level and field.
const engine::GameObject* TemplateOf(const engine::AssetRef<engine::Template>& ref, const BaseWeaponConfig& config,
                                     const char* field) {
  if (ref && ref->Root()) return ref->Root();
  engine::Log::Error("weapon level \"" + config.Path() + "\" cannot fire: " + field + " is not set");
  return nullptr;
}

// One subscription per projectile copy: a copy that the pool took back after
// its life time is subscribed again when it is reused, not twice.
void ReturnWhenInactive(Bullet& bullet, PoolManager& pool) {
  // A token other than 0 means that the copy still carries the subscription of an earlier shot.
  if (bullet.PoolReturnToken) bullet.OnSetInactive.Remove(bullet.PoolReturnToken);
  engine::Ref<engine::GameObject> object(bullet.GetGameObject());
  engine::Ref<PoolManager> owner(&pool);
  // The handler keeps references and tests both when it runs, because the event can come long
  // after this shot was set up.
  bullet.PoolReturnToken = bullet.OnSetInactive.Add([object, owner] {
    if (object && owner) owner->ReturnToPool(object.Get());
  });
}

// A projectile copy of the template, with the parts a shot needs: a bullet
// of kind B and a movement on its root.
template <class B>
struct Shot {
  B* bullet = nullptr;
  BaseMovement* movement = nullptr;
};

// Every copy of a template that lacks its parts goes straight back to the
// pool, with an error naming the level, the template and what is missing.
template <class B>
Shot<B> TakeShot(const engine::GameObject* tpl, const BaseWeaponConfig& config, PoolManager& pool, int poolSize,
                 const char* needs) {
  Shot<B> shot;
  engine::GameObject* go = pool.GetFromPool(tpl, poolSize);
  if (!go) return shot;
  shot.bullet = go->GetComponent<B>();
  shot.movement = go->GetComponent<BaseMovement>();
  // Both parts are required, and an incomplete copy yields an empty Shot. Callers therefore test
  // only the bullet: if it is there, so is the movement.
  if (!shot.bullet || !shot.movement) {
    engine::Log::Error("weapon level \"" + config.Path() + "\": projectile template \"" + tpl->GetName() +
                       "\" needs " + needs + " and a movement on its root");
    pool.ReturnToPool(go);
    return {};
  }
  return shot;
}

DamageArea* TakeArea(const engine::GameObject* tpl, const BaseWeaponConfig& config, PoolManager& pool) {
  // The pool size passed along is the level's own charge count, without the extra charges that a
  // hero may add.
  engine::GameObject* go = pool.GetFromPool(tpl, config.Charges());
  if (!go) return nullptr;
  auto* area = go->GetComponent<DamageArea>();
  if (!area) {
    engine::Log::Error("weapon level \"" + config.Path() + "\": area template \"" + tpl->GetName() +
                       "\" needs a DamageArea on its root");
    pool.ReturnToPool(go);
  }
  // Null after the error above, so the caller gives up without touching the copy already handed
  // back.
  return area;
}

}  // namespace

void WeaponFiring::Install() {
  BaseWeaponConfig::SetFiring(typeid(ProjectileWeaponConfig), [](BaseWeaponConfig& c, ChargeInfo& info) {
    FireProjectile(static_cast<ProjectileWeaponConfig&>(c), info);
  });
  BaseWeaponConfig::SetFiring(typeid(FreezeProjectileWeaponConfig), [](BaseWeaponConfig& c, ChargeInfo& info) {
    FireFreeze(static_cast<FreezeProjectileWeaponConfig&>(c), info);
  });
  BaseWeaponConfig::SetFiring(typeid(AreaDamageWeaponConfig), [](BaseWeaponConfig& c, ChargeInfo& info) {
    FireArea(static_cast<AreaDamageWeaponConfig&>(c), info);
  });
  BaseWeaponConfig::SetFiring(typeid(ThrowableAreaDamageWeaponConfig), [](BaseWeaponConfig& c, ChargeInfo& info) {
    FireThrowable(static_cast<ThrowableAreaDamageWeaponConfig&>(c), info);
  });
}

void WeaponFiring::FireProjectile(ProjectileWeaponConfig& config, ChargeInfo& info) {
  if (!info.Pool || !info.Data || !info.Parent) return;
  const engine::GameObject* tpl = TemplateOf(config.ProjectilePrefab(), config, "_projectilePrefab");
  if (!tpl) return;
  PoolManager& pool = *info.Pool;
  for (int i = 0; i < config.NumberOfBulletsPerCharge(); ++i) {
    // Each projectile gets its own running number, read before its Setup. The counter lives in the
    // configuration and goes on across charges: from 0 with 3 projectiles per charge, the first
    // charge numbers them 0, 1, 2 and the next 3, 4, 5.
    info.ShotsCount = config.ShotsCount();
    Shot<Bullet> shot = TakeShot<Bullet>(tpl, config, pool, config.Charges(), "a Bullet");
    if (!shot.bullet) return;
    shot.bullet->Setup(info);
    ReturnWhenInactive(*shot.bullet, pool);
    // The second way back to the pool, for a projectile that is still flying when its life time
    // ends; the first is the subscription above.
    pool.ReturnToPool(shot.bullet->GetGameObject(), info.Data->LifeTime());
    shot.movement->Setup(info);

    engine::Vector3 offset = kShotOffset;
    if (config.RandomStartPositionOffset() != 0) {
      const engine::Vector3 d = info.ParentMoveDirection;
      // A quarter turn of the heading in the ground plane: heading (0, 0, 1) gives (-1, 0, 0).
      // With an offset setting of 2 the projectile starts up to 1 unit to either side of the
      // hero's line.
      const engine::Vector3 side = FlatNormalized(engine::Vector3(-d.z, 0, d.x));
      const float half = config.RandomStartPositionOffset() / 2;
      offset += side * engine::Random::Range(-half, half);
    }
    shot.movement->SetStartPosition(info, offset);
    // Comes last, when the movement has both its setup and its start position.
    shot.movement->StartMovement();
    config.SetShotsCount(config.ShotsCount() + 1);
  }
}

// Fires a single projectile per charge, straight from the shot offset, without the sideways spread
// or the running number of the plain firing.
void WeaponFiring::FireFreeze(FreezeProjectileWeaponConfig& config, ChargeInfo& info) {
  if (!info.Pool || !info.Data || !info.Parent) return;
  const engine::GameObject* tpl = TemplateOf(config.ProjectilePrefab(), config, "_projectilePrefab");
  if (!tpl) return;
  PoolManager& pool = *info.Pool;
  Shot<Bullet> shot = TakeShot<Bullet>(tpl, config, pool, config.Charges(), "a Bullet");
  if (!shot.bullet) return;
  shot.movement->Setup(info);
  // The modifier is optional: a template without one still flies and hits as an ordinary bullet.
  if (auto* modifier = shot.bullet->GetComponent<FreezeBulletModifier>()) modifier->Setup(&pool, info.Data);
  shot.bullet->Setup(info);
  ReturnWhenInactive(*shot.bullet, pool);
  pool.ReturnToPool(shot.bullet->GetGameObject(), info.Data->LifeTime());
  shot.movement->SetStartPosition(info, kShotOffset);
  shot.movement->StartMovement();
}

void WeaponFiring::FireArea(AreaDamageWeaponConfig& config, ChargeInfo& info) {
  if (!info.Pool || !info.Data || !info.Parent) return;
  const engine::GameObject* tpl = TemplateOf(config.ObjectPrefab(), config, "_objectPrefab");
  if (!tpl) return;
  DamageArea* area = TakeArea(tpl, config, *info.Pool);
  if (!area) return;
  area->Setup(info);
  info.Pool->ReturnToPool(area->GetGameObject(), info.Data->LifeTime());
  PlaceArea(config, info, *area);
  // Follows the placement, so the area starts at its final position and not where its pooled copy
  // was last used.
  area->Fire();
}

void WeaponFiring::PlaceArea(const AreaDamageWeaponConfig& config, ChargeInfo& info, DamageArea& area) {
  engine::Transform* areaTransform = area.GetTransform();
  const engine::Vector3 hero = info.Parent->GetPosition();
  engine::Vector3 at = hero;
  auto randomPoint = [&] {
    const engine::Vector2 u = engine::Random::InsideUnitCircle();
    // Maps the unit circle onto the ground around the hero: (0.5, -0.2) with a radius of 4 lands
    // at +2 in X and -0.8 in Z.
    return hero + engine::Vector3(u.x * config.Radius(), 0, u.y * config.Radius());
  };
  switch (config.AreaSpawnType()) {
    case AreaSpawnType::RandomEnemyInRadius: {
      const auto* finder = info.NearestColliders;
      const size_t count = finder ? finder->NearestColliders().size() : 0;
      engine::Collider* enemy = nullptr;
      if (count > 0) enemy = finder->NearestColliders()[engine::Random::Range(0, static_cast<int>(count))].Get();
      // Falls back to a random point when the finder is absent or empty, or when the chosen
      // reference no longer holds a collider.
      at = enemy ? enemy->GetTransform()->GetPosition() : randomPoint();
      break;
    }
    case AreaSpawnType::RandomPointInRadius:
      at = randomPoint();
      break;
    case AreaSpawnType::OrderedInRadius:
      at = OrderedPosition(config, info, area);
      break;
    case AreaSpawnType::FollowCaster:
      // Parenting makes the area move with the hero; the SetPosition after the switch still puts
      // it at the hero's spot first.
      areaTransform->SetParent(info.Parent, true);
      break;
    case AreaSpawnType::None:
    case AreaSpawnType::ClosestEnemyInRadius:
      break;
  }
  // Areas lie on the ground plane, so the height of the hero or enemy is dropped.
  areaTransform->SetPosition(engine::Vector3(at.x, 0, at.z));
}

engine::Vector3 WeaponFiring::OrderedPosition(const AreaDamageWeaponConfig& config, ChargeInfo& info,
                                              DamageArea& area) {
  // Charges alternate between the two sides, starting on the one the hero heads for: charge 0 goes
  // right when the heading's X is above 0 and left otherwise. Areas on the left are turned by 180
  // degrees.
  const int a = info.ChargeNumber % 2 != 0 ? 1 : -1;
  const int side = info.ParentMoveDirection.x > 0 ? -a : a;
  area.GetTransform()->SetEulerAngles(engine::Vector3(0, side < 0 ? 180.0f : 0.0f, 0));

  engine::Vector3 right(1, 0, 0);
  // Sides are meant as seen on the screen, so the camera's right is used, flattened to the ground;
  // without a camera it is +X.
  if (engine::Camera* camera = engine::Camera::Main()) right = camera->GetTransform()->Right();
  right = FlatNormalized(right);

  // Two charges share a row, one on each side, and the rows are centred on the hero. Five charges
  // make 3 rows, and with a distance of 2 they lie at -2, 0 and 2 in Z. The lower limit of 1
  // covers a count of 0.
  const int rows = std::clamp((info.Data->Charges() + 1) / 2, 1, 100);
  const int row = info.ChargeNumber / 2;
  return info.Parent->GetPosition() + right * static_cast<float>(side) * info.Data->Radius() +
         engine::Vector3(0, 0, 1) * config.Distance() * (static_cast<float>(row) - static_cast<float>(rows - 1) / 2);
}

void WeaponFiring::FireThrowable(ThrowableAreaDamageWeaponConfig& config, ChargeInfo& info) {
  if (!info.Pool || !info.Data || !info.Parent) return;
  const engine::GameObject* areaTpl = TemplateOf(config.DamageAreaPrefab(), config, "_damageAreaPrefab");
  const engine::GameObject* shotTpl = TemplateOf(config.ProjectilePrefab(), config, "_projectilePrefab");
  // Both templates are checked before anything leaves the pool, so a missing one leaves no copy to
  // hand back.
  if (!areaTpl || !shotTpl) return;
  PoolManager& pool = *info.Pool;
  DamageArea* area = TakeArea(areaTpl, config, pool);
  if (!area) return;
  area->Setup(info);
  // The area is prepared now but stays inactive while the projectile flies; the bullet receives it
  // below.
  area->GetGameObject()->SetActive(false);

  Shot<ExplodingBullet> shot =
      TakeShot<ExplodingBullet>(shotTpl, config, pool, config.Charges(), "an ExplodingBullet");
  if (!shot.bullet) {
    // Without a projectile nothing would carry the area, so it goes back to the pool at once.
    pool.ReturnToPool(area->GetGameObject());
    return;
  }
  shot.bullet->Setup(info);
  shot.bullet->SetDamageArea(area);
  shot.movement->SetStartPosition(info, config.ProjectileStartPositionOffset());
  shot.movement->Setup(info);
  shot.movement->StartMovement();
  // Uses the throw's own projectile life time, not the LifeTime in the weapon's data.
  pool.ReturnToPool(shot.bullet->GetGameObject(), config.ProjectileLifeTime());
}
