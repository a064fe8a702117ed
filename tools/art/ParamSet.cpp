/*
 * Stores named numbers and texts in a list and fills them into template text. Expand walks the
 * template from left to right, copies the literal stretches and puts a stored text or a formatted
 * result in place of each braced part. Resolve evaluates a single value instead, so a caller can
 * Set its result and let a later expression use it. Both read numbers through the same lookup.
 */
#include "ParamSet.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "Expression.h"

namespace art {

void ParamSet::Set(const std::string& name, Value value) {
  // Overwriting in place keeps a name unique and in its first position, so Find can stop at the
  // first match.
  for (auto& [n, v] : _values) {
    if (n == name) {
      v = std::move(value);
      return;
    }
  }
  _values.emplace_back(name, std::move(value));
}

const ParamSet::Value* ParamSet::Find(std::string_view name) const {
  for (const auto& [n, v] : _values)
    if (n == name) return &v;
  return nullptr;
}

std::optional<double> ParamSet::Number(std::string_view name) const {
  const Value* v = Find(name);
  // A text counts as absent here, so an expression cannot do arithmetic on a colour.
  if (!v || !std::holds_alternative<double>(*v)) return std::nullopt;
  return std::get<double>(*v);
}

std::string ParamSet::FormatNumber(double v) {
  // Fixed three decimals, trailing zeros dropped: the same value always
  // writes the same text, which keeps the rendered atlases byte-identical.
  double r = std::round(v * 1000.0) / 1000.0;
  if (r == 0) r = 0;  // no "-0"
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", r);
  std::string s(buf);
  while (!s.empty() && s.back() == '0') s.pop_back();
  // 2.500 is down to "2.5" by now, but 3.000 is down to "3." and loses its point here. The point
  // stops the loop above, so 100 keeps its zeros.
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

static bool IsBareName(std::string_view s) {
  if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

static std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::optional<std::string> ParamSet::Expand(std::string_view text, std::string& error) const {
  std::string out;
  out.reserve(text.size());
  auto lookup = [this](std::string_view n) { return Number(n); };
  size_t pos = 0;
  while (true) {
    size_t open = text.find("{{", pos);
    if (open == std::string_view::npos) {
      out.append(text.substr(pos));
      return out;
    }
    out.append(text.substr(pos, open - pos));
    size_t close = text.find("}}", open + 2);
    if (close == std::string_view::npos) {
      error = "unclosed '{{' at offset " + std::to_string(open);
      return std::nullopt;
    }
    std::string_view inner = Trim(text.substr(open + 2, close - open - 2));
    // A number's name, an unknown name and a real expression all leave the text branch and go to
    // the evaluator, which gives the value or the message.
    const Value* v = IsBareName(inner) ? Find(inner) : nullptr;
    if (v && std::holds_alternative<std::string>(*v)) {
      out.append(std::get<std::string>(*v));
    } else {
      std::string why;
      auto n = Expression::Evaluate(inner, lookup, why);
      if (!n) {
        error = why;
        return std::nullopt;
      }
      out.append(FormatNumber(*n));
    }
    // Scanning resumes after the closing braces, so braces inside an inserted text are not
    // expanded again.
    pos = close + 2;
  }
}

std::optional<ParamSet::Value> ParamSet::Resolve(const std::string& raw, std::string& error) const {
  if (raw.empty() || raw[0] != '=') return Value(raw);
  auto lookup = [this](std::string_view n) { return Number(n); };
  auto n = Expression::Evaluate(std::string_view(raw).substr(1), lookup, error);
  if (!n) return std::nullopt;
  return Value(*n);
}

}  // namespace art
