/*
 * Logs events and appends them to a file of JSON lines. ReportEvent lists each event as buffered
 * and, with a folder set, tries to write it through Append; a line that cannot be written joins a
 * queue that Flush works off from the front. The static readers turn the files back into records.
 */
#include "game/services/AnalyticsClient.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

AnalyticsClient& AnalyticsClient::Shared() {
  static AnalyticsClient client;
  return client;
}

std::string AnalyticsClient::Line(const std::string& name, const AnalyticsParameters& parameters) {
  // Dumping the name as JSON quotes and escapes it, so a line break inside a name cannot split the
  // event over two lines.
  return "{\"event\":" + nlohmann::json(name).dump() + ",\"parameters\":" + parameters.ToJson() + "}\n";
}

void AnalyticsClient::ReportEvent(const std::string& name, const AnalyticsParameters& parameters) {
  std::string text = "analytics: " + name;
  for (const auto& [key, value] : parameters.Entries()) text += " " + key + "=" + AnalyticsParameters::Text(value);
  engine::Log::Info(text);
  _buffered.push_back({name, parameters});
  // Without a folder the event is only logged and buffered; it is not queued for a later write.
  if (_folder.empty()) return;
  std::string line = Line(name, parameters);
  // Lines keep their order: a new one waits behind any that failed.
  if (!_unwritten.empty() || !Append(line)) _unwritten.push_back(std::move(line));
}

bool AnalyticsClient::Append(const std::string& line) {
  const fs::path file = fs::path(_folder) / kFileName;
  std::error_code ec;
  const uintmax_t size = fs::exists(file, ec) ? fs::file_size(file, ec) : 0;
  // With a limit of 1000 bytes, a file of 950 and a line of 60 would make 1010, so the file
  // rotates first. An empty file never rotates, so a line longer than the limit is still written.
  if (!ec && size > 0 && size + line.size() > _sizeLimit) {
    fs::rename(file, fs::path(_folder) / kRotatedFileName, ec);
    // A failed rotation does not lose the event: the line goes to the old file, which then passes
    // the limit.
    if (ec) engine::Log::Error("analytics: cannot rotate " + file.string() + ": " + ec.message());
  }
  // Append mode puts writes at the end; the "+" adds the reading needed to check the last byte.
  std::FILE* out = std::fopen(file.string().c_str(), "ab+");
  if (!out) {
    engine::Log::Error("analytics: cannot append to " + file.string() + "; the event waits for the next flush");
    return false;
  }
  // A line cut short by a crash would swallow this one: end it first.
  bool ok = true;
  if (std::fseek(out, 0, SEEK_END) == 0 && std::ftell(out) > 0) {
    std::fseek(out, -1, SEEK_END);
    const int last = std::fgetc(out);
    // C requires a repositioning call between reading and writing on one stream.
    std::fseek(out, 0, SEEK_END);
    if (last != '\n') ok = std::fputc('\n', out) != EOF;
  }
  ok = ok && std::fwrite(line.data(), 1, line.size(), out) == line.size();
  // The call stands before "&& ok" so that flushing and closing happen even after a failed write;
  // otherwise the file would stay open.
  ok = std::fflush(out) == 0 && ok;
  ok = std::fclose(out) == 0 && ok;
  if (!ok) engine::Log::Error("analytics: writing " + file.string() + " failed; the event waits for the next flush");
  return ok;
}

bool AnalyticsClient::Flush() {
  ++_flushes;
  while (!_unwritten.empty()) {
    // Stops at the first failure: that line and those behind it stay queued in order, and the
    // buffered events stay listed.
    if (!Append(_unwritten.front())) return false;
    _unwritten.erase(_unwritten.begin());
  }
  _buffered.clear();
  return true;
}

void AnalyticsClient::Reset() {
  _buffered.clear();
  _unwritten.clear();
  _flushes = 0;
}

std::vector<AnalyticsClient::Record> AnalyticsClient::ReadFile(const std::string& path) {
  std::vector<Record> out;
  std::ifstream in(path, std::ios::binary);
  if (!in) return out;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty()) continue;
    // With exceptions turned off, a broken line gives a discarded value, which the next check
    // catches.
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("event") || !j["event"].is_string() ||
        !j.contains("parameters") || !j["parameters"].is_object()) {
      engine::Log::Info("analytics: " + path + " line " + std::to_string(number) + " is not a whole event; skipped");
      continue;
    }
    // The parameters are written out anew from the parsed object, so spacing and key order can
    // differ from the file.
    out.push_back({j["event"].get<std::string>(), j["parameters"].dump()});
  }
  return out;
}

std::vector<AnalyticsClient::Record> AnalyticsClient::ReadFolder(const std::string& folder) {
  // The rotated file holds the older events, so reading it first keeps them in order.
  std::vector<Record> out = ReadFile((fs::path(folder) / kRotatedFileName).string());
  std::vector<Record> current = ReadFile((fs::path(folder) / kFileName).string());
  out.insert(out.end(), current.begin(), current.end());
  return out;
}
