#include "game/services/AnalyticsClient.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

AnalyticsClient& AnalyticsClient::Shared() {
  static AnalyticsClient client;
  return client;
}

void AnalyticsClient::ReportEvent(const std::string& name, const AnalyticsParameters& parameters) {
  std::string line = "analytics: " + name;
  for (const auto& [key, value] : parameters.Entries()) line += " " + key + "=" + AnalyticsParameters::Text(value);
  engine::Log::Info(line);
  _buffered.push_back({name, parameters});
}

bool AnalyticsClient::Flush() {
  ++_flushes;
  if (_buffered.empty()) return true;
  if (!_folder.empty()) {
    const std::filesystem::path file = std::filesystem::path(_folder) / "analytics.jsonl";
    std::ofstream out(file, std::ios::app);
    if (!out) {
      engine::Log::Error("analytics: cannot append to " + file.string() + "; the events stay buffered");
      return false;
    }
    for (const Event& e : _buffered) {
      out << "{\"event\":" << nlohmann::json(e.name).dump() << ",\"parameters\":" << e.parameters.ToJson() << "}\n";
    }
  }
  _buffered.clear();
  return true;
}

void AnalyticsClient::Reset() {
  _buffered.clear();
  _flushes = 0;
}
