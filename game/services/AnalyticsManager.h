#pragma once
// The game's one way to report analytics events: hands the event name and
// its parameters, unchanged and unchecked, to the analytics client's shared
// instance. The run director sends "level_start" and "level_finish" this way.

#include <string>

#include "game/services/AnalyticsParameters.h"

class AnalyticsManager {
 public:
  static void ReportEvent(const std::string& name, const AnalyticsParameters& parameters);
};
