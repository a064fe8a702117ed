#pragma once
// Keeps the social-network SDK informed: initialised once at start, an app
// activation reported on every later start and on each return from the
// background. The SDK itself is a stand-in that records these calls.

#include "engine/core/Component.h"

class SocialSdkAnalytics : public engine::Component {
 public:
  // Keeps this object across scene loads and initialises the SDK, or reports
  // an activation when it is initialised already.
  void Setup();
  void OnApplicationPause(bool paused) override;

  static bool IsInitialized();
  static int Activations();
};
