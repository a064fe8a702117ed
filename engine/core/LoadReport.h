#pragma once
// Problems found while reading content: each names the file, the object path
// inside it (empty for a configuration asset), the field and what is wrong.
// Loading goes on past a problem with the field's default (or clamped) value,
// so one run lists every problem of a file.

#include <string>
#include <vector>

namespace engine {

struct LoadIssue {
  std::string file;
  std::string objectPath;
  std::string field;
  std::string message;
  bool warning = false;
  // "config/arenas/forest.json: Boss/Enemy: field 'speed': value -1 is below its minimum 0"
  std::string ToString() const;
};

class LoadReport {
 public:
  void Error(std::string file, std::string objectPath, std::string field, std::string message);
  void Warning(std::string file, std::string objectPath, std::string field, std::string message);
  const std::vector<LoadIssue>& Issues() const { return _issues; }
  bool HasErrors() const { return _errors > 0; }
  int ErrorCount() const { return _errors; }
  bool Empty() const { return _issues.empty(); }
  // Writes every issue to the log (errors as errors, warnings as information).
  void Log() const;
  bool Contains(const std::string& text) const;
  void Append(const LoadReport& other);
  void Clear() { _issues.clear(); _errors = 0; }

 private:
  std::vector<LoadIssue> _issues;
  int _errors = 0;
};

}  // namespace engine
