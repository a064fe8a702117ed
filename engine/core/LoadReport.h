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

// A name that content gives to a picture or sound made by the build (a
// sprite of an atlas, a clip under audio/). The content check looks each up.
struct ContentName {
  enum class Kind { Sprite, Clip };
  Kind kind;
  std::string name;
  std::string file;
  std::string objectPath;
  std::string field;
};

class LoadReport {
 public:
  void AddName(ContentName name) { _names.push_back(std::move(name)); }
  const std::vector<ContentName>& Names() const { return _names; }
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
  void Clear() {
    _issues.clear();
    _names.clear();
    _errors = 0;
  }

 private:
  std::vector<LoadIssue> _issues;
  std::vector<ContentName> _names;
  int _errors = 0;
};

}  // namespace engine
