#pragma once
// Every type a level scene of the game names, registered as the game
// registers them: the engine's modules, then each game module up to the
// arena in dependency order, and the weapons' firing.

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

namespace test {

inline void RegisterRunTypes() {
  engine::RegisterCoreTypes();
  engine::RegisterPhysicsTypes();
  engine::RegisterNavigationTypes();
  engine::RegisterRenderTypes();
  engine::RegisterUITypes();
  engine::RegisterAudioTypes();
  RegisterFoundationTypes();
  RegisterConfigTypes();
  RegisterServicesTypes();
  RegisterShellTypes();
  RegisterRunUITypes();
  RegisterCombatTypes();
  RegisterWeaponsTypes();
  RegisterHeroTypes();
  RegisterArenaTypes();
  WeaponFiring::Install();
}

}  // namespace test
