/*
 * Readies the weapons in one call: three types are registered here, the projectile types by their
 * own function, and then the firing functions are installed.
 */
#include "game/weapons/WeaponsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/weapons/ContiniousFXWeaponRule.h"
#include "game/weapons/DamageArea.h"
#include "game/weapons/ProjectileTypes.h"
#include "game/weapons/WeaponFiring.h"
#include "game/weapons/WeaponController.h"

void RegisterWeaponsTypes() {
  auto& r = engine::TypeRegistry::Instance();
  r.RegisterComponent<WeaponController>("WeaponController");
  r.RegisterComponent<DamageArea>("DamageArea");
  r.RegisterAsset<ContiniousFXWeaponRule>("ContiniousFXWeaponRule");
  RegisterProjectileTypes();
  // Needed as well as the types: registration alone gives no level kind its way of firing.
  WeaponFiring::Install();
}
