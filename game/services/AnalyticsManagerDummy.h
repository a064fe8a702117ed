#pragma once
// The analytics sink the game installs: it writes each event to the log and
// keeps nothing. The real client arrives with the analytics work.

#include <vector>

#include "game/services/IAnalyticsManager.h"

class AnalyticsManagerDummy : public IAnalyticsManager {
 public:
  void ReportEvent(const std::string& name, const std::map<std::string, std::string>& parameters) override;
  void Flush() override {}
};
