#include "engine/core/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <map>

namespace engine {

namespace {

struct LogState {
  std::shared_ptr<spdlog::logger> console;
  std::shared_ptr<spdlog::logger> file;
  std::map<int, Log::Listener> listeners;
  int nextListener = 1;
  bool quiet = false;

  LogState() {
    console = std::make_shared<spdlog::logger>("hordefall",
                                               std::make_shared<spdlog::sinks::stderr_sink_st>());
    console->set_pattern("[%l] %v");
    console->set_level(spdlog::level::info);
  }
};

// Never destroyed, so that what other static objects log while they end (a
// save store closing at exit, say) still has somewhere to go; the C library
// flushes the log file's stream when the process exits.
LogState& State() {
  static LogState* state = new LogState();
  return *state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  if (!s.quiet) s.console->log(ToSpd(level), "{}", message);
  if (s.file) {
    s.file->log(ToSpd(level), "{}", message);
    if (level == LogLevel::Error) s.file->flush();
  }
  // Listeners may remove themselves while being called.
  auto listeners = s.listeners;
  for (auto& [id, fn] : listeners) fn(level, message);
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

bool Log::SetFileFolder(const std::string& folder) {
  LogState& s = State();
  try {
    // The file moves to hordefall.1.log (the older to .2) once it reaches its
    // size limit, so a long-played game never fills the disk with its log.
    auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_st>(folder + "/" + kFileName, kFileSizeLimit,
                                                                        kRotatedFiles);
    s.file = std::make_shared<spdlog::logger>("hordefall-file", sink);
    s.file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    s.file->flush_on(spdlog::level::err);
    return true;
  } catch (const std::exception& e) {
    s.console->error("cannot open the log file in {}: {}", folder, e.what());
    s.file.reset();
    return false;
  }
}

void Log::SetQuiet(bool quiet) { State().quiet = quiet; }

int Log::AddListener(Listener listener) {
  LogState& s = State();
  int id = s.nextListener++;
  s.listeners[id] = std::move(listener);
  return id;
}

void Log::RemoveListener(int id) { State().listeners.erase(id); }

LogCapture::LogCapture() {
  _id = Log::AddListener([this](LogLevel level, std::string_view line) {
    _lines.emplace_back(line);
    if (level == LogLevel::Error) _errors.emplace_back(line);
  });
}

LogCapture::~LogCapture() { Log::RemoveListener(_id); }

bool LogCapture::Contains(std::string_view text) const {
  for (const auto& l : _lines) {
    if (l.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace engine
