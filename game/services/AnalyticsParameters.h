#pragma once
// The parameters of one analytics event: text keys with integer, float,
// boolean or text values, kept in the order they were first set (the order
// the event was filled in, which is also the order written out). Setting a
// key again replaces its value in place.

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

using AnalyticsValue = std::variant<int32_t, float, bool, std::string>;

class AnalyticsParameters {
 public:
  using Entry = std::pair<std::string, AnalyticsValue>;

  void Set(const std::string& key, AnalyticsValue value);
  // The value of a key, or null when it is not set.
  const AnalyticsValue* Find(const std::string& key) const;
  bool Contains(const std::string& key) const { return Find(key) != nullptr; }

  const std::vector<Entry>& Entries() const { return _entries; }
  size_t Size() const { return _entries.size(); }
  bool Empty() const { return _entries.empty(); }

  // One value as text: integers and floats as numbers (floats in their
  // shortest round-trip form), booleans as true/false, texts as they are.
  static std::string Text(const AnalyticsValue& value);
  // The whole map as one JSON object, keys in order, texts quoted.
  std::string ToJson() const;

 private:
  std::vector<Entry> _entries;
};
