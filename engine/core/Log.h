#pragma once
// The game's log: plain-text lines at information or error level, to stderr
// and, once a folder is set, to a log file there. Tests can capture lines.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  static constexpr const char* kFileName = "hordefall.log";
  static constexpr size_t kFileSizeLimit = 4 * 1024 * 1024;
  static constexpr size_t kRotatedFiles = 2;

  // Also writes to <folder>/hordefall.log (appended; at kFileSizeLimit it
  // moves to hordefall.1.log, the older one to hordefall.2.log). Returns false with a
  // line on stderr when the file cannot be opened.
  static bool SetFileFolder(const std::string& folder);
  static void SetQuiet(bool quiet);  // stderr off (the file and listeners stay)

  // Every line goes to the listener too; the id removes it again.
  using Listener = std::function<void(LogLevel, std::string_view)>;
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
};

// Collects log lines while it lives; for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  const std::vector<std::string>& Lines() const { return _lines; }
  const std::vector<std::string>& Errors() const { return _errors; }
  bool Contains(std::string_view text) const;
  void Clear() { _lines.clear(); _errors.clear(); }

 private:
  int _id;
  std::vector<std::string> _lines;
  std::vector<std::string> _errors;
};

}  // namespace engine
