#pragma once
// The typed analytics reports as the game installs them: every one does
// nothing (nothing in the game sends them).

#include "game/services/IAnalyticsManager.h"

class AnalyticsManagerDummy : public IAnalyticsManager {
 public:
  void SendLevelStart(int, int) override {}
  void SendLevelFinish(int, int, LevelFinishResult) override {}
  void SendTutorialStart() override {}
  void SendTutorialFinish() override {}
  void SendVideoAdsAvailable(AdsPlacement, bool, bool) override {}
  void SendVideoAdsStarted(AdsPlacement, bool) override {}
  void SendVideoAdsEvent(AdsPlacement, AdsResult, const std::string&) override {}
  void SendVideoAdsLoaded(const std::string&, float) override {}
  void SendPaymentEvent(const std::string&, const std::string&, float, const std::string&) override {}
};
