/*
 * Ties each component class to the name that content files use for it, then adds the layer names.
 * It has to run before such content is loaded, and changing a string breaks content that uses the
 * old name.
 */
#include "game/foundation/FoundationRegistration.h"

#include "engine/core/TypeRegistry.h"
#include "game/foundation/LayerEnum.h"
#include "game/foundation/PoolController.h"
#include "game/foundation/PoolManager.h"
#include "game/foundation/SaveAreaController.h"
#include "game/foundation/SwipeDetector.h"
#include "game/foundation/UIBase.h"
#include "game/foundation/UIScreen.h"

void RegisterFoundationTypes() {
  auto& r = engine::TypeRegistry::Instance();
  r.RegisterComponent<PoolController>("PoolController");
  r.RegisterComponent<PoolManager>("PoolManager");
  r.RegisterComponent<UIBase>("UIBase");
  r.RegisterComponent<UIScreen>("UIScreen");
  r.RegisterComponent<SaveAreaController>("SaveAreaController");
  r.RegisterComponent<SwipeDetector>("SwipeDetector");
  LayerMaskHelper::RegisterLayerNames();
}
