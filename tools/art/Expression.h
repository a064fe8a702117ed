#pragma once
// Evaluates the small arithmetic language used inside SVG templates and in
// animation parameters: numbers, names, + - * / % ^, parentheses and a few
// functions. Angles of sin/cos are in degrees, like SVG's rotate().
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace art {

class Expression {
public:
  // Looks a name up; returns nothing when the name is unknown.
  using Lookup = std::function<std::optional<double>(std::string_view)>;

  // Returns the value of `text`, or nothing with `error` set to a message
  // that names the offending token.
  static std::optional<double> Evaluate(std::string_view text, const Lookup& lookup,
                                        std::string& error);
};

}  // namespace art
