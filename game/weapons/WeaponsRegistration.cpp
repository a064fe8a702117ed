/*
 * Enters nine weapon classes in the engine's shared type registry, each under the text that
 * content uses to name it. The calls don't depend on one another, so their order is free.
 */
#include "game/weapons/WeaponsRegistration.h"

#include "engine/core/TypeRegistry.h"
#include "game/weapons/BoomerangMovement.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/ContiniousFXWeaponRule.h"
#include "game/weapons/DamageArea.h"
#include "game/weapons/ExplodingBullet.h"
#include "game/weapons/ForwardMovement.h"
#include "game/weapons/FreezeBulletModifier.h"
#include "game/weapons/OrbitMovement.h"
#include "game/weapons/WeaponController.h"

void RegisterWeaponsTypes() {
  auto& r = engine::TypeRegistry::Instance();
  // The text must stay as the content files spell it, even if the class is renamed.
  r.RegisterComponent<WeaponController>("WeaponController");
  r.RegisterComponent<DamageArea>("DamageArea");
  // The one asset here: it is loaded as content of its own, not added to an object.
  r.RegisterAsset<ContiniousFXWeaponRule>("ContiniousFXWeaponRule");
  r.RegisterComponent<Bullet>("Bullet");
  r.RegisterComponent<ExplodingBullet>("ExplodingBullet");
  r.RegisterComponent<ForwardMovement>("ForwardMovement");
  r.RegisterComponent<BoomerangMovement>("BoomerangMovement");
  r.RegisterComponent<OrbitMovement>("OrbitMovement");
  r.RegisterComponent<FreezeBulletModifier>("FreezeBulletModifier");
}
