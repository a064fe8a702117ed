/*
 * Strikes enemies directly when a charge fires, with no projectile or area object in between.
 * Install ties four level kinds to three firings, which find victims through the weapon's finder
 * or a physics overlap, let EnemyOf sort out dead and inactive ones, and pass the rest to Strike.
 * Damage, chances and scale come from the charge's WeaponData, so the hero's attributes already
 * count in them.
 */
#include "game/weapons/StandInFiring.h"

#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/arena/Enemy.h"
#include "game/arena/NeariestColliders.h"
#include "game/config/AreaDamageWeaponConfig.h"
#include "game/config/FreezeProjectileWeaponConfig.h"
#include "game/config/ProjectileWeaponConfig.h"
#include "game/config/ThrowableAreaDamageWeaponConfig.h"
#include "game/foundation/LayerEnum.h"
#include "game/weapons/ChargeInfo.h"
#include "game/weapons/WeaponData.h"

namespace {

// Radius of the patch a thrown level burns around its target, and the reach
// of an area level that takes its size from its template (radius 0), both
// before the weapon's scale.
constexpr float kThrowRadius = 1.5f;
constexpr float kAreaRadius = 2.5f;

// The collider may sit on a child of the enemy, hence the search through its parents. Null stands
// for no collider, no enemy above it, or one that is dead or inactive, so callers need a single
// test.
Enemy* EnemyOf(engine::Collider* collider) {
  if (!collider) return nullptr;
  Enemy* enemy = collider->GetGameObject()->GetComponentInParent<Enemy>();
  return enemy && !enemy->IsDead() && enemy->GetGameObject()->IsActiveInHierarchy() ? enemy : nullptr;
}

// Knockback is rolled anew for each enemy struck; a failed roll still deals the full damage, with
// a knockback of 0.
void Strike(Enemy& enemy, const WeaponData& data) {
  const float knockback = engine::Random::Value() < data.KnockbackChance() ? data.KnockbackPower() : 0.0f;
  enemy.TakeDamage(data.WeaponDamage(), knockback);
}

std::vector<Enemy*> EnemiesAround(const engine::Vector3& centre, float radius) {
  std::vector<Enemy*> out;
  engine::PhysicsWorld* world = engine::PhysicsWorld::Find();
  // Without a physics world, or with a radius of 0 or less, nobody is found and the charge strikes
  // nothing.
  if (!world || radius <= 0) return out;
  const auto mask = static_cast<uint32_t>(LayerMaskHelper::ID(LayerEnum::Enemy));
  for (engine::Collider* c : world->OverlapSphere(centre, radius, mask)) {
    if (Enemy* e = EnemyOf(c)) out.push_back(e);
  }
  return out;
}

}  // namespace

void StandInFiring::Install() {
  auto install = [](std::type_index kind, BaseWeaponConfig::Firing firing) {
    // A kind that already has a firing keeps it, so running this after the real firings replaces
    // none of them.
    if (!BaseWeaponConfig::HasFiring(kind)) BaseWeaponConfig::SetFiring(kind, std::move(firing));
  };
  install(typeid(ProjectileWeaponConfig), [](BaseWeaponConfig&, ChargeInfo& info) { FireProjectile(info, false); });
  install(typeid(FreezeProjectileWeaponConfig),
          [](BaseWeaponConfig&, ChargeInfo& info) { FireProjectile(info, true); });
  install(typeid(AreaDamageWeaponConfig), [](BaseWeaponConfig&, ChargeInfo& info) { FireArea(info); });
  install(typeid(ThrowableAreaDamageWeaponConfig),
          [](BaseWeaponConfig&, ChargeInfo& info) { FireThrowable(info); });
}

void StandInFiring::FireProjectile(ChargeInfo& info, bool freezes) {
  if (!info.Data || !info.NearestColliders) return;
  const WeaponData& data = *info.Data;
  int shots = data.NumberOfShotsPerCharge();
  // Copy: a struck enemy's death handlers may change what the finder holds.
  const std::vector<engine::Ref<engine::Collider>> targets = info.NearestColliders->NearestColliders();
  for (const auto& ref : targets) {
    if (shots <= 0) break;
    Enemy* enemy = EnemyOf(ref.Get());
    if (!enemy) continue;
    // Only a living enemy uses up a shot. With 2 shots and the finder holding a dead enemy, then
    // A, B and C, the charge hits A and B.
    --shots;
    Strike(*enemy, data);
    if (freezes && engine::Random::Value() < data.SlowChance()) enemy->ApplySlowModifier(data.SlowMod(), data.SlowTime());
  }
}

void StandInFiring::FireArea(ChargeInfo& info) {
  if (!info.Data || !info.Parent) return;
  const float radius = info.Data->Radius() > 0 ? info.Data->Radius() : kAreaRadius;
  // A level radius of 0 with a scale of 1.2 reaches 2.5 * 1.2 = 3 units. The list is complete
  // before the first strike, so knockback cannot change who is hit.
  for (Enemy* enemy : EnemiesAround(info.Parent->GetPosition(), radius * info.Data->ScaleMod())) {
    Strike(*enemy, *info.Data);
  }
}

void StandInFiring::FireThrowable(ChargeInfo& info) {
  if (!info.Data || !info.NearestColliders) return;
  Enemy* target = EnemyOf(info.NearestColliders->ClosestCollider());
  if (!target) return;
  const engine::Vector3 at = target->GetTransform()->GetPosition();
  for (Enemy* enemy : EnemiesAround(at, kThrowRadius * info.Data->ScaleMod())) Strike(*enemy, *info.Data);
}
