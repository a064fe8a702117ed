/*
 * Start hands start-up to the LoadMenu coroutine, which runs the analytics setup before it asks
 * the injected SceneLoader for the menu and then polls the returned operation. The image and the
 * analytics are optional. Without a loader the routine logs an error and ends.
 */
#include "game/shell/GameStart.h"

#include "engine/core/Archive.h"
#include "engine/core/Injector.h"
#include "engine/core/Log.h"

void GameStart::Fields(engine::Archive& a) {
  a.Field("_loadingImage", _loadingImage);
  a.Field("_socialSdkAnalytics", _socialSdkAnalytics);
}

void GameStart::Inject(engine::Injector& injector) { _sceneLoader = injector.TryResolve<SceneLoader>(); }

void GameStart::Start() { StartCoroutine(LoadMenu()); }

engine::Routine GameStart::LoadMenu() {
  if (_socialSdkAnalytics) _socialSdkAnalytics->Setup();
  if (!_sceneLoader) {
    engine::Log::Error("GameStart: no scene loader is installed; the menu cannot load");
    co_return;
  }
  engine::Log::Info("GameStart: loading the menu");
  auto operation = _sceneLoader->LoadMenuAsync();
  // The bar is set only while the load is not done, so this never sets it full.
  while (!operation->IsDone()) {
    if (_loadingImage) _loadingImage->SetFillAmount(operation->Progress());
    // The cast drops the fraction: a progress of 0.459 is logged as 45%.
    engine::Log::Info("GameStart: loading " + std::to_string(static_cast<int>(operation->Progress() * 100)) + "%");
    co_await engine::NextFrame{};
  }
}
