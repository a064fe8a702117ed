/*
 * Enters both components in the shared type registry; templates must spell the names exactly as
 * given here.
 */
#include "game/combat/CombatRegistration.h"

#include "engine/core/TypeRegistry.h"
#include "game/combat/MagnetCollider.h"
#include "game/combat/NeariestColliders.h"

void RegisterCombatTypes() {
  auto& r = engine::TypeRegistry::Instance();
  r.RegisterComponent<MagnetCollider>("MagnetCollider");
  r.RegisterComponent<NeariestColliders>("NeariestColliders");
}
