/*
 * Ties the shell's component classes to name strings in the engine's shared type registry.
 */
#include "game/shell/ShellRegistration.h"

#include "engine/core/TypeRegistry.h"
#include "game/shell/ApplicationCallbacksManager.h"
#include "game/shell/CompositionRoot.h"
#include "game/shell/DefaultInstaller.h"
#include "game/shell/GameCore.h"
#include "game/shell/GameStart.h"
#include "game/shell/SceneLoader.h"

void RegisterShellTypes() {
  auto& r = engine::TypeRegistry::Instance();
  // Each name is a string of its own, so renaming a class in the code does not change the name it
  // is registered under.
  r.RegisterComponent<CompositionRoot>("CompositionRoot");
  r.RegisterComponent<ApplicationCallbacksManager>("ApplicationCallbacksManager");
  r.RegisterComponent<SceneLoader>("SceneLoader");
  r.RegisterComponent<GameStart>("GameStart");
  r.RegisterComponent<GameCore>("GameCore");
  r.RegisterComponent<DefaultInstaller>("DefaultInstaller");
}
