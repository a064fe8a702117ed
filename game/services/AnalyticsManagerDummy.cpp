/*
 * Writes an event to the log as one line and keeps nothing; the map gives the parameters in key
 * order, such as "a=1 b=2".
 */
#include "game/services/AnalyticsManagerDummy.h"

#include "engine/core/Log.h"

void AnalyticsManagerDummy::ReportEvent(const std::string& name,
                                        const std::map<std::string, std::string>& parameters) {
  std::string line = "analytics: " + name;
  for (const auto& [k, v] : parameters) line += " " + k + "=" + v;
  engine::Log::Info(line);
}
