#pragma once
// Keeps the social-network SDK informed of app activations: one at start,
// reported once the SDK's initialisation completes (on the first start as on
// every later one), and one more at each return from the background, which
// asks the SDK directly when it is initialised already.

#include "engine/core/Component.h"

class SocialSdkAnalytics : public engine::Component {
 public:
  // Keeps this object across scene loads, then InitializeSocialSdk.
  void Setup();
  // Reports an activation now when the SDK is initialised; otherwise
  // initialises it and reports from the completion callback.
  void InitializeSocialSdk();
  void OnApplicationPause(bool paused) override;
};
