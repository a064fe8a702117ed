/*
 * Keeps event parameters in a vector that is searched from the front, so the order of first
 * insertion survives and a lookup costs one pass over the entries. ToJson writes that order out
 * and leaves the values that are not strings to Text.
 */
#include "game/services/AnalyticsParameters.h"

#include <charconv>
#include <nlohmann/json.hpp>

void AnalyticsParameters::Set(const std::string& key, AnalyticsValue value) {
  for (auto& e : _entries) {
    if (e.first == key) {
      e.second = std::move(value);
      return;
    }
  }
  _entries.emplace_back(key, std::move(value));
}

const AnalyticsValue* AnalyticsParameters::Find(const std::string& key) const {
  for (const auto& e : _entries) {
    // This points into the vector, so it holds only until a Set with a new key, which may move the
    // entries.
    if (e.first == key) return &e.second;
  }
  return nullptr;
}

std::string AnalyticsParameters::Text(const AnalyticsValue& value) {
  struct Visitor {
    std::string operator()(int32_t v) const { return std::to_string(v); }
    std::string operator()(float v) const {
      char buf[32];
      // to_chars gives the fewest digits that read back as the same float: 0.1f becomes 0.1, where
      // to_string would give 0.100000.
      auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
      return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
    }
    std::string operator()(bool v) const { return v ? "true" : "false"; }
    std::string operator()(const std::string& v) const { return v; }
  };
  return std::visit(Visitor{}, value);
}

std::string AnalyticsParameters::ToJson() const {
  // nlohmann's object sorts its keys; the event's own order is kept by
  // writing the members one by one.
  std::string out = "{";
  bool first = true;
  for (const auto& [key, value] : _entries) {
    if (!first) out += ",";
    first = false;
    out += nlohmann::json(key).dump() + ":";
    if (std::holds_alternative<std::string>(value)) {
      // dump adds the quotes and escapes the text, which Text would return bare.
      out += nlohmann::json(std::get<std::string>(value)).dump();
    } else {
      out += Text(value);
    }
  }
  return out + "}";
}
