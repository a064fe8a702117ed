#include "game/weapons/WeaponsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/weapons/StandInFiring.h"
#include "game/weapons/WeaponController.h"

void RegisterWeaponsTypes() {
  engine::TypeRegistry::Instance().RegisterComponent<WeaponController>("WeaponController");
  StandInFiring::Install();
}
