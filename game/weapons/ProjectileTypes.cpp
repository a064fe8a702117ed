/*
 * Maps each projectile component class to the string key under which the shared type registry
 * knows it, so content can create it by name.
 */
#include "game/weapons/ProjectileTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/weapons/BoomerangMovement.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/ExplodingBullet.h"
#include "game/weapons/ForwardMovement.h"
#include "game/weapons/FreezeBulletModifier.h"
#include "game/weapons/OrbitMovement.h"

void RegisterProjectileTypes() {
  auto& registry = engine::TypeRegistry::Instance();
  // The string, not the class name, is the key, so a renamed class keeps its old string.
  registry.RegisterComponent<Bullet>("Bullet");
  registry.RegisterComponent<ExplodingBullet>("ExplodingBullet");
  registry.RegisterComponent<ForwardMovement>("ForwardMovement");
  registry.RegisterComponent<BoomerangMovement>("BoomerangMovement");
  registry.RegisterComponent<OrbitMovement>("OrbitMovement");
  registry.RegisterComponent<FreezeBulletModifier>("FreezeBulletModifier");
}
