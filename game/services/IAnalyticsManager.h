#pragma once
// Typed analytics reports (level start and finish, tutorial, video adverts,
// payments) and the enumerations they use, with their stored values. The
// installer binds it to AnalyticsManagerDummy, which sends nothing; the
// game's events go through AnalyticsManager::ReportEvent instead.

#include <string>

enum class AdsResult { watched = 0, canceled = 1, clicked = 2 };
enum class AdsAvailable { success = 0, not_available = 1, waited = 2 };
enum class AdsType { interstitial = 0, rewarded = 1 };
enum class AdsStarted { start = 0, cancel = 1 };
enum class AdsPlacement { FreeCoins = 0, Lobby = 1, Interstitial = 2 };
enum class LevelFinishResult { win = 0, lose = 1, leave = 2 };

class IAnalyticsManager {
 public:
  virtual ~IAnalyticsManager() = default;
  virtual void SendLevelStart(int bossIndex, int bossPhase) = 0;
  virtual void SendLevelFinish(int bossIndex, int bossPhase, LevelFinishResult result) = 0;
  virtual void SendTutorialStart() = 0;
  virtual void SendTutorialFinish() = 0;
  virtual void SendVideoAdsAvailable(AdsPlacement placement, bool isReady, bool isWaited) = 0;
  virtual void SendVideoAdsStarted(AdsPlacement placement, bool isAdStarted) = 0;
  virtual void SendVideoAdsEvent(AdsPlacement placement, AdsResult result, const std::string& object_id) = 0;
  virtual void SendVideoAdsLoaded(const std::string& placement, float seconds) = 0;
  virtual void SendPaymentEvent(const std::string& inapp_id, const std::string& currency, float local_price,
                                const std::string& transaction_id) = 0;
};
