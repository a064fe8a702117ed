#pragma once
// The analytics service client of this build. Every reported event goes to
// the game's log and, when an output folder is set, is appended at once to
// <folder>/analytics.jsonl as one whole JSON line ({"event": name,
// "parameters": {...}}) and pushed to the system, so what was reported
// survives a kill of the game. A kill in the middle of a write leaves at most
// one partial last line: the next append starts on a fresh line, and reading
// skips the broken line. When the file would grow past the size limit it
// becomes analytics.1.jsonl (replacing the older one) and a new file starts.
//
// The events reported since the last flush stay listed as buffered (what a
// networked client would still have to send); Flush writes any line whose
// write failed and empties the list. The game flushes on pause, resume and
// quit. One shared instance serves the whole game.

#include <cstdint>
#include <string>
#include <vector>

#include "game/services/AnalyticsParameters.h"

class AnalyticsClient {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr const char* kRotatedFileName = "analytics.1.jsonl";
  static constexpr uint64_t kDefaultSizeLimit = 1u << 20;  // bytes

  struct Event {
    std::string name;
    AnalyticsParameters parameters;
  };
  // One event read back from a file.
  struct Record {
    std::string name;
    std::string parametersJson;
  };

  static AnalyticsClient& Shared();

  void ReportEvent(const std::string& name, const AnalyticsParameters& parameters);
  // False (with the reason in the log) when a line cannot be written; it then
  // waits for the next flush.
  bool Flush();

  void SetOutputFolder(std::string folder) { _folder = std::move(folder); }
  const std::string& OutputFolder() const { return _folder; }
  void SetSizeLimit(uint64_t bytes) { _sizeLimit = bytes; }
  const std::vector<Event>& Buffered() const { return _buffered; }
  int FlushCount() const { return _flushes; }
  // Forgets the buffer, the unwritten lines and the flush count (tests).
  void Reset();

  // The events of one file in order. A line that is not a whole event (a
  // write cut short by a crash) is skipped with a note in the log; a missing
  // file reads as no events.
  static std::vector<Record> ReadFile(const std::string& path);
  // The rotated file's events, then the current file's.
  static std::vector<Record> ReadFolder(const std::string& folder);
  static std::string Line(const std::string& name, const AnalyticsParameters& parameters);

 private:
  bool Append(const std::string& line);

  std::vector<Event> _buffered;
  std::vector<std::string> _unwritten;  // lines whose append failed, oldest first
  std::string _folder;
  uint64_t _sizeLimit = kDefaultSizeLimit;
  int _flushes = 0;
};
