/*
 * Keeps errors and warnings together in the order they were found, and formats each issue into one
 * line that the log and the text search share.
 */
#include "engine/core/LoadReport.h"

#include "engine/core/Log.h"

namespace engine {

std::string LoadIssue::ToString() const {
  std::string s = file.empty() ? std::string("(no file)") : file;
  if (!objectPath.empty()) s += ": " + objectPath;
  if (!field.empty()) s += ": field '" + field + "'";
  s += ": " + message;
  return s;
}

void LoadReport::Error(std::string file, std::string objectPath, std::string field, std::string message) {
  _issues.push_back({std::move(file), std::move(objectPath), std::move(field), std::move(message), false});
  // Counted here so that HasErrors need not scan the list; warnings leave it alone.
  ++_errors;
}

void LoadReport::Warning(std::string file, std::string objectPath, std::string field,
                         std::string message) {
  _issues.push_back({std::move(file), std::move(objectPath), std::move(field), std::move(message), true});
}

void LoadReport::Log() const {
  for (const auto& i : _issues) {
    if (i.warning) {
      engine::Log::Warning(i.ToString());
    } else {
      engine::Log::Error(i.ToString());
    }
  }
}

bool LoadReport::Contains(const std::string& text) const {
  for (const auto& i : _issues) {
    // Searches the formatted line, so the text may span parts, such as "Boss: field 'speed'".
    if (i.ToString().find(text) != std::string::npos) return true;
  }
  return false;
}

void LoadReport::Append(const LoadReport& other) {
  for (const auto& n : other._names) _names.push_back(n);
  for (const auto& i : other._issues) {
    _issues.push_back(i);
    // Merging a report with 2 errors and 3 warnings adds 2.
    if (!i.warning) ++_errors;
  }
}

}  // namespace engine
