#include "game/arena/LevelRegistration.h"

#include "engine/audio/AudioRegistration.h"
#include "engine/core/TypeRegistry.h"
#include "engine/navigation/NavigationRegistration.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderRegistration.h"
#include "engine/ui/UIRegistration.h"
#include "game/arena/ArenaRegistration.h"
#include "game/combat/CombatRegistration.h"
#include "game/config/ConfigRegistration.h"
#include "game/foundation/FoundationRegistration.h"
#include "game/hero/HeroRegistration.h"
#include "game/services/ServicesRegistration.h"
#include "game/shell/ShellRegistration.h"
#include "game/ui/run/RunUIRegistration.h"
#include "game/weapons/WeaponFiring.h"
#include "game/weapons/WeaponsRegistration.h"

void RegisterLevelTypes() {
  // The engine, bottom up.
  engine::RegisterCoreTypes();
  engine::RegisterPhysicsTypes();
  engine::RegisterNavigationTypes();
  engine::RegisterRenderTypes();
  engine::RegisterUITypes();
  engine::RegisterAudioTypes();

  // The game up to the arena, in the order of cmake/Modules.cmake.
  RegisterFoundationTypes();
  RegisterConfigTypes();
  RegisterServicesTypes();
  RegisterShellTypes();
  RegisterRunUITypes();
  RegisterCombatTypes();
  RegisterWeaponsTypes();
  RegisterHeroTypes();
  RegisterArenaTypes();

  // Not a type: the firing of every weapon level kind that has none yet.
  WeaponFiring::Install();
}
