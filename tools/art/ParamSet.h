#pragma once
// The named values that fill an SVG template: numbers (animation values such
// as a bob offset or a fade) and texts (colours). Later values of a name
// replace earlier ones; insertion order is kept so a dump is stable.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace art {

class ParamSet {
public:
  using Value = std::variant<double, std::string>;

  void Set(const std::string& name, Value value);
  const Value* Find(std::string_view name) const;
  std::optional<double> Number(std::string_view name) const;

  // Replaces every "{{...}}" of `text`. Inside the braces, a bare name of a
  // text value gives that text; anything else is an expression over the
  // number values, written with at most three decimals. Returns nothing and
  // sets `error` on an unknown name, a bad expression or an unclosed brace.
  std::optional<std::string> Expand(std::string_view text, std::string& error) const;

  // Evaluates a manifest value: a JSON string that starts with '=' is an
  // expression over the values set so far, any other string is a text.
  std::optional<Value> Resolve(const std::string& raw, std::string& error) const;

  static std::string FormatNumber(double v);

private:
  std::vector<std::pair<std::string, Value>> _values;
};

}  // namespace art
