/*
 * Evaluates an arithmetic expression held in text and returns a finite number or an error message.
 * Evaluate builds a Parser for one run, and the parser computes values directly while descending
 * through the grammar, without building a tree. Names are resolved through the caller's lookup.
 * Errors don't unwind the recursion: the first message is stored, the loops stop, and the numbers
 * still being passed up are discarded by Run.
 */
#include "Expression.h"

#include <cctype>
#include <cmath>
#include <vector>

namespace art {
namespace {

// sin and cos take degrees, so sin(90) gives 1.
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// Recursive-descent parser that evaluates while it reads. Grammar:
//   sum   = product (('+'|'-') product)*
//   product = unary (('*'|'/'|'%') unary)*
//   unary = '-' unary | power
//   power = atom ('^' unary)?
//   atom  = number | name | name '(' sum (',' sum)* ')' | '(' sum ')'
class Parser {
public:
  Parser(std::string_view text, const Expression::Lookup& lookup) : _text(text), _lookup(lookup) {}

  std::optional<double> Run(std::string& error) {
    double v = Sum();
    Skip();
    // Sum stops at the first thing it can't use, so leftover text is an error: "2 3" fails with
    // "unexpected '3'".
    if (_error.empty() && _pos != _text.size()) Fail("unexpected '" + std::string(_text.substr(_pos, 1)) + "'");
    if (!_error.empty()) {
      error = _error + " in '" + std::string(_text) + "'";
      return std::nullopt;
    }
    // Catches overflow and undefined results that no earlier check reports, such as (-8)^0.5,
    // which is NaN.
    if (!std::isfinite(v)) {
      error = "result is not a finite number in '" + std::string(_text) + "'";
      return std::nullopt;
    }
    return v;
  }

private:
  void Fail(const std::string& message) {
    // Later failures are usually consequences of the first, so only the first is kept.
    if (_error.empty()) _error = message;
  }
  void Skip() {
    while (_pos < _text.size() && std::isspace(static_cast<unsigned char>(_text[_pos]))) ++_pos;
  }
  // Skips leading spaces even when the character doesn't match, and moves past the character only
  // when it does.
  bool Eat(char c) {
    Skip();
    if (_pos < _text.size() && _text[_pos] == c) {
      ++_pos;
      return true;
    }
    return false;
  }

  // The loop folds from the left, so 10-4-3 is (10-4)-3 = 3.
  double Sum() {
    double v = Product();
    while (_error.empty()) {
      if (Eat('+')) v += Product();
      else if (Eat('-')) v -= Product();
      else break;
    }
    return v;
  }
  double Product() {
    double v = Unary();
    while (_error.empty()) {
      if (Eat('*')) v *= Unary();
      else if (Eat('/')) {
        double d = Unary();
        if (d == 0) Fail("division by zero");
        else v /= d;
      } else if (Eat('%')) {
        double d = Unary();
        if (d == 0) Fail("modulo by zero");
        else v = v - d * std::floor(v / d);  // always in [0, d), so cycles wrap cleanly
      } else break;
    }
    return v;
  }
  double Unary() {
    // The sign is applied after Power has run, so -2^2 is -(2^2) = -4.
    if (Eat('-')) return -Unary();
    if (Eat('+')) return Unary();
    return Power();
  }
  double Power() {
    double v = Atom();
    // Taking the exponent from Unary permits 2^-1 = 0.5 and groups to the right: 2^3^2 is 2^9 =
    // 512.
    if (Eat('^')) v = std::pow(v, Unary());
    return v;
  }
  double Atom() {
    Skip();
    if (_pos >= _text.size()) {
      Fail("unexpected end");
      return 0;
    }
    char c = _text[_pos];
    if (c == '(') {
      ++_pos;
      double v = Sum();
      if (!Eat(')')) Fail("missing ')'");
      return v;
    }
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
      size_t start = _pos;
      // Collects digits and dots greedily and leaves the judgement to strtod. For "1.2.3" strtod
      // stops after "1.2", short of the end, so the whole token is reported as a bad number.
      while (_pos < _text.size() &&
             (std::isdigit(static_cast<unsigned char>(_text[_pos])) || _text[_pos] == '.'))
        ++_pos;
      if (_pos < _text.size() && (_text[_pos] == 'e' || _text[_pos] == 'E')) {
        ++_pos;
        if (_pos < _text.size() && (_text[_pos] == '-' || _text[_pos] == '+')) ++_pos;
        while (_pos < _text.size() && std::isdigit(static_cast<unsigned char>(_text[_pos]))) ++_pos;
      }
      std::string number(_text.substr(start, _pos - start));
      char* end = nullptr;
      double v = std::strtod(number.c_str(), &end);
      if (end != number.c_str() + number.size()) Fail("bad number '" + number + "'");
      return v;
    }
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      size_t start = _pos;
      while (_pos < _text.size() &&
             (std::isalnum(static_cast<unsigned char>(_text[_pos])) || _text[_pos] == '_'))
        ++_pos;
      std::string_view name = _text.substr(start, _pos - start);
      // A following parenthesis makes the name a function, even if a parameter has the same name.
      if (Eat('(')) return Call(name);
      // Tested before the lookup, so a parameter called pi can't replace the constant.
      if (name == "pi") return 3.14159265358979323846;
      auto v = _lookup ? _lookup(name) : std::nullopt;
      if (!v) {
        Fail("unknown name '" + std::string(name) + "'");
        return 0;
      }
      return *v;
    }
    Fail("unexpected '" + std::string(1, c) + "'");
    return 0;
  }
  double Call(std::string_view name) {
    std::vector<double> args;
    if (!Eat(')')) {
      do {
        args.push_back(Sum());
      } while (_error.empty() && Eat(','));
      if (!Eat(')')) Fail("missing ')' after arguments of " + std::string(name));
    }
    if (!_error.empty()) return 0;
    // On a wrong argument count this records the error and returns false. The tests below then
    // fall through to the end, where the guard keeps "unknown function" from being reported.
    auto need = [&](size_t n) {
      if (args.size() != n) {
        Fail(std::string(name) + " takes " + std::to_string(n) + " argument(s)");
        return false;
      }
      return true;
    };
    if (name == "sin" && need(1)) return std::sin(args[0] * kDegToRad);
    if (name == "cos" && need(1)) return std::cos(args[0] * kDegToRad);
    if (name == "abs" && need(1)) return std::fabs(args[0]);
    // Negative input is raised to 0, so a tiny rounding error below zero gives 0 instead of NaN.
    if (name == "sqrt" && need(1)) return std::sqrt(std::fmax(args[0], 0.0));
    if (name == "floor" && need(1)) return std::floor(args[0]);
    if (name == "round" && need(1)) return std::round(args[0]);
    if (name == "min" && need(2)) return std::fmin(args[0], args[1]);
    if (name == "max" && need(2)) return std::fmax(args[0], args[1]);
    if (name == "pow" && need(2)) return std::pow(args[0], args[1]);
    // The threshold comes first: step(0.5, t) is 0 until t reaches 0.5, then 1.
    if (name == "step" && need(2)) return args[1] >= args[0] ? 1.0 : 0.0;
    if (name == "clamp" && need(3)) return std::fmin(std::fmax(args[0], args[1]), args[2]);
    // The third argument is not limited to 0..1, so lerp(0, 10, 1.5) gives 15.
    if (name == "lerp" && need(3)) return args[0] + (args[1] - args[0]) * args[2];
    if (_error.empty()) Fail("unknown function '" + std::string(name) + "'");
    return 0;
  }

  std::string_view _text;
  // Held by reference, so the lookup must outlive the parser; Evaluate's local parser satisfies
  // this.
  const Expression::Lookup& _lookup;
  size_t _pos = 0;
  std::string _error;
};

}  // namespace

std::optional<double> Expression::Evaluate(std::string_view text, const Lookup& lookup,
                                           std::string& error) {
  Parser parser(text, lookup);
  return parser.Run(error);
}

}  // namespace art
