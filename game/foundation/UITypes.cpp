/*
 * Adds the foundation's UI components to the shared type registry, after the engine's own UI
 * types.
 */
#include "game/foundation/UITypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/UITypes.h"
#include "game/foundation/SaveAreaController.h"
#include "game/foundation/SwipeDetector.h"
#include "game/foundation/UIBase.h"
#include "game/foundation/UIScreen.h"

void RegisterFoundationUITypes() {
  engine::RegisterUITypes();
  auto& r = engine::TypeRegistry::Instance();
  // UIBase stands for the whole group: once it is found, a repeated call stops here.
  if (r.Find<UIBase>()) return;
  r.RegisterComponent<UIBase>("UIBase");
  r.RegisterComponent<UIScreen>("UIScreen");
  r.RegisterComponent<SaveAreaController>("SaveAreaController");
  r.RegisterComponent<SwipeDetector>("SwipeDetector");
}
