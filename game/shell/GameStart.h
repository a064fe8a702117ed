#pragma once
// The start scene's component: sets up the social-network SDK, then loads the
// menu scene asynchronously while the loading bar follows the load, once per
// frame.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/services/SocialSdkAnalytics.h"
#include "game/shell/SceneLoader.h"

class GameStart : public engine::Component {
 public:
  void Fields(engine::Archive& a) override;
  void Inject(engine::Injector& injector) override;
  void Start() override;

 private:
  engine::Routine LoadMenu();

  engine::Ref<engine::Image> _loadingImage;
  engine::Ref<SocialSdkAnalytics> _socialSdkAnalytics;
  SceneLoader* _sceneLoader = nullptr;
};
