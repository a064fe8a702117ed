/*
 * Enters the hero's component classes in the engine's shared type registry, each under a name
 * equal to its class name.
 */
#include "game/hero/HeroRegistration.h"

#include "engine/core/TypeRegistry.h"
#include "game/hero/CameraController.h"
#include "game/hero/Player.h"
#include "game/hero/PlayerJoyStickControls.h"
#include "game/hero/PlayerKeyBoardControls.h"
#include "game/hero/RunJoystick.h"
#include "game/hero/TimedDestroy.h"

void RegisterHeroTypes() {
  auto& registry = engine::TypeRegistry::Instance();
  // The string, not the class, is what scenes and templates refer to, so changing it breaks data
  // that uses the old name.
  registry.RegisterComponent<Player>("Player");
  registry.RegisterComponent<PlayerJoyStickControls>("PlayerJoyStickControls");
  registry.RegisterComponent<PlayerKeyBoardControls>("PlayerKeyBoardControls");
  registry.RegisterComponent<RunJoystick>("RunJoystick");
  registry.RegisterComponent<CameraController>("CameraController");
  registry.RegisterComponent<TimedDestroy>("TimedDestroy");
}
