/*
 * Enters the concrete configuration classes in the engine's type registry, each under a name equal
 * to its class name. RegisterConfigTypes does all of it in one call on the shared registry
 * instance, and has to run before content that names these types is loaded.
 */
#include "game/config/ConfigRegistration.h"

#include "engine/core/TypeRegistry.h"
#include "game/config/AreaDamageWeaponConfig.h"
#include "game/config/ArenaConfig.h"
#include "game/config/BasicGameRulesConfig.h"
#include "game/config/DropConfig.h"
#include "game/config/EnemyConfig.h"
#include "game/config/FreezeProjectileWeaponConfig.h"
#include "game/config/GameConfig.h"
#include "game/config/HeroCommonConfig.h"
#include "game/config/HeroConfig.h"
#include "game/config/OrbitProjectileWeaponConfig.h"
#include "game/config/PerkConfig.h"
#include "game/config/PerkSetConfig.h"
#include "game/config/PerkStorePriceConfig.h"
#include "game/config/PrefabsConfig.h"
#include "game/config/ProjectileWeaponConfig.h"
#include "game/config/SceneDataConfig.h"
#include "game/config/ThrowableAreaDamageWeaponConfig.h"
#include "game/config/WeaponSetConfig.h"
#include "game/config/XPListConfig.h"

void RegisterConfigTypes() {
  auto& r = engine::TypeRegistry::Instance();
  // The text is what content files write, so changing it cuts off content that still uses the
  // former name, even if the class stays the same.
  r.RegisterAsset<GameConfig>("GameConfig");
  r.RegisterAsset<BasicGameRulesConfig>("BasicGameRulesConfig");
  r.RegisterAsset<PrefabsConfig>("PrefabsConfig");
  r.RegisterAsset<SceneDataConfig>("SceneDataConfig");
  r.RegisterAsset<XPListConfig>("XPListConfig");
  r.RegisterAsset<ArenaConfig>("ArenaConfig");
  r.RegisterAsset<EnemyConfig>("EnemyConfig");
  r.RegisterAsset<DropConfig>("DropConfig");
  r.RegisterAsset<HeroCommonConfig>("HeroCommonConfig");
  r.RegisterAsset<HeroConfig>("HeroConfig");
  r.RegisterAsset<PerkConfig>("PerkConfig");
  r.RegisterAsset<PerkSetConfig>("PerkSetConfig");
  r.RegisterAsset<PerkStorePriceConfig>("PerkStorePriceConfig");
  // Weapon levels are registered by their concrete kinds. BaseWeaponConfig has pure virtual
  // methods and cannot be created, so it has no entry.
  r.RegisterAsset<ProjectileWeaponConfig>("ProjectileWeaponConfig");
  // Needs a name of its own although it derives from ProjectileWeaponConfig: the name selects the
  // class, and with it the slow fields and the firing.
  r.RegisterAsset<FreezeProjectileWeaponConfig>("FreezeProjectileWeaponConfig");
  r.RegisterAsset<OrbitProjectileWeaponConfig>("OrbitProjectileWeaponConfig");
  r.RegisterAsset<AreaDamageWeaponConfig>("AreaDamageWeaponConfig");
  r.RegisterAsset<ThrowableAreaDamageWeaponConfig>("ThrowableAreaDamageWeaponConfig");
  r.RegisterAsset<WeaponSetConfig>("WeaponSetConfig");
}
