#pragma once
// Relays the app's pause and quit notifications to settable callbacks. Kept
// across scene loads; the installer finds it among the loaded scenes.

#include <functional>

#include "engine/core/Component.h"

class ApplicationCallbacksManager : public engine::Component {
 public:
  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  std::function<void()> ApplicationQuit;
  std::function<void(bool)> ApplicationPause;  // true: going to the background
};
