#pragma once
// The analytics service client of this build: events reported through it are
// written to the game's log and buffered; Flush appends the buffered events
// to <folder>/analytics.jsonl, one JSON object per line ({"event": name,
// "parameters": {...}}), and empties the buffer. Without a folder a flush
// only empties the buffer. One shared instance serves the whole game.

#include <string>
#include <vector>

#include "game/services/AnalyticsParameters.h"

class AnalyticsClient {
 public:
  struct Event {
    std::string name;
    AnalyticsParameters parameters;
  };

  static AnalyticsClient& Shared();

  void ReportEvent(const std::string& name, const AnalyticsParameters& parameters);
  // False (with the reason in the log) when the file cannot be written; the
  // events then stay buffered for the next flush.
  bool Flush();

  void SetOutputFolder(std::string folder) { _folder = std::move(folder); }
  const std::string& OutputFolder() const { return _folder; }
  const std::vector<Event>& Buffered() const { return _buffered; }
  int FlushCount() const { return _flushes; }
  // Forgets the buffer and the flush count (tests).
  void Reset();

 private:
  std::vector<Event> _buffered;
  std::string _folder;
  int _flushes = 0;
};
