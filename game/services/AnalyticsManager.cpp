/*
 * Forwards each event to the shared client, which logs, buffers and stores it.
 */
#include "game/services/AnalyticsManager.h"

#include "game/services/AnalyticsClient.h"

void AnalyticsManager::ReportEvent(const std::string& name, const AnalyticsParameters& parameters) {
  AnalyticsClient::Shared().ReportEvent(name, parameters);
}
