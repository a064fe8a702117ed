#pragma once
// The command line of the content tools: "tool SUBCOMMAND [positional...]
// [--name value...] [--flag...]". Deliberately tiny: the tools run inside
// every build, and a full argument library costs more to compile than the
// tools take to run.
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tools {

class CommandLine {
public:
  // `valued` lists the options that take a value; any other "--x" is a flag.
  CommandLine(int argc, char** argv, std::initializer_list<const char*> valued) {
    std::set<std::string> takes;
    for (const char* v : valued) takes.insert(v);
    for (int k = 1; k < argc; ++k) {
      std::string a = argv[k];
      if (a.rfind("--", 0) == 0) {
        std::string name = a.substr(2);
        if (takes.count(name)) {
          if (k + 1 >= argc) {
            _error = "option --" + name + " needs a value";
            return;
          }
          _values[name] = argv[++k];
        } else {
          _flags.insert(name);
        }
      } else {
        _positional.push_back(a);
      }
    }
  }

  const std::string& Error() const { return _error; }
  // The first positional word (the subcommand); empty when there is none.
  std::string Command() const { return _positional.empty() ? "" : _positional[0]; }
  // Positional words after the subcommand.
  std::vector<std::string> Arguments() const {
    return _positional.size() > 1 ? std::vector<std::string>(_positional.begin() + 1, _positional.end())
                                  : std::vector<std::string>{};
  }
  bool Has(const std::string& name) const { return _values.count(name) || _flags.count(name); }
  std::string Value(const std::string& name, const std::string& fallback = "") const {
    auto it = _values.find(name);
    return it == _values.end() ? fallback : it->second;
  }
  int IntValue(const std::string& name, int fallback) const {
    auto it = _values.find(name);
    return it == _values.end() ? fallback : std::atoi(it->second.c_str());
  }
  // Options and flags that are not in `known`, for an "unknown option" error.
  std::vector<std::string> Unknown(std::initializer_list<const char*> known) const {
    std::set<std::string> ok;
    for (const char* k : known) ok.insert(k);
    std::vector<std::string> out;
    for (const auto& [n, v] : _values)
      if (!ok.count(n)) out.push_back("--" + n);
    for (const auto& n : _flags)
      if (!ok.count(n)) out.push_back("--" + n);
    return out;
  }

private:
  std::vector<std::string> _positional;
  std::map<std::string, std::string> _values;
  std::set<std::string> _flags;
  std::string _error;
};

}  // namespace tools
