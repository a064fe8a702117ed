/*
 * Passes pause and quit notifications on to whichever callbacks are set. Unset ones are skipped,
 * since calling an empty std::function throws.
 */
#include "game/shell/ApplicationCallbacksManager.h"

#include "engine/core/Engine.h"

void ApplicationCallbacksManager::Awake() {
  if (!GetTransform()->GetParent()) engine::DontDestroyOnLoad(GetGameObject());
}

void ApplicationCallbacksManager::OnApplicationPause(bool paused) {
  if (ApplicationPause) ApplicationPause(paused);
}

void ApplicationCallbacksManager::OnApplicationQuit() {
  if (ApplicationQuit) ApplicationQuit();
}
