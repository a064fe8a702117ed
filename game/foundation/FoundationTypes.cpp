/*
 * Registers the two pool components and the layer names; content that names them can be loaded
 * only after this has run.
 */
#include "game/foundation/FoundationTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/foundation/LayerEnum.h"
#include "game/foundation/PoolController.h"
#include "game/foundation/PoolManager.h"

void RegisterFoundationTypes() {
  auto& r = engine::TypeRegistry::Instance();
  r.RegisterComponent<PoolController>("PoolController");
  r.RegisterComponent<PoolManager>("PoolManager");
  LayerMaskHelper::RegisterLayerNames();
}
