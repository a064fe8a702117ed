#pragma once
// The game's analytics sink: events with a parameter map, reported to the
// analytics client, and a flush of what the client has buffered.

#include <map>
#include <string>

class IAnalyticsManager {
 public:
  virtual ~IAnalyticsManager() = default;
  virtual void ReportEvent(const std::string& name, const std::map<std::string, std::string>& parameters) = 0;
  virtual void Flush() = 0;
};
