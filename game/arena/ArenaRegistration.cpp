/*
 * Enters the arena's ten component classes in the engine's shared type registry, each under a
 * string equal to its class name. It has to run before a type is looked up by name.
 */
#include "game/arena/ArenaRegistration.h"

#include "engine/core/TypeRegistry.h"
#include "game/arena/ArenaController.h"
#include "game/arena/ChestCollectable.h"
#include "game/arena/CurrencyCollectable.h"
#include "game/arena/Enemy.h"
#include "game/arena/GameManager.h"
#include "game/arena/HPCollectable.h"
#include "game/arena/MagnetCollectable.h"
#include "game/arena/PeriodicMove.h"
#include "game/arena/RotateAroundAxis.h"
#include "game/arena/XPCollectable.h"

void RegisterArenaTypes() {
  auto& registry = engine::TypeRegistry::Instance();
  // The string is the key that scenes and templates use, so it must stay the same even when the
  // C++ class is renamed.
  registry.RegisterComponent<ArenaController>("ArenaController");
  registry.RegisterComponent<Enemy>("Enemy");
  registry.RegisterComponent<XPCollectable>("XPCollectable");
  registry.RegisterComponent<HPCollectable>("HPCollectable");
  registry.RegisterComponent<MagnetCollectable>("MagnetCollectable");
  registry.RegisterComponent<ChestCollectable>("ChestCollectable");
  registry.RegisterComponent<CurrencyCollectable>("CurrencyCollectable");
  registry.RegisterComponent<PeriodicMove>("PeriodicMove");
  registry.RegisterComponent<RotateAroundAxis>("RotateAroundAxis");
  registry.RegisterComponent<GameManager>("GameManager");
}
