#pragma once
// What the debug panel lists: options containers (named groups of
// operations, each in a category, shown as buttons) and live readouts (a
// label and a function giving its current text). Anything may register at
// any time, with or without a panel; registering a container or readout
// under a name already taken replaces it.

#include <functional>
#include <string>
#include <vector>

namespace engine {

class DebugOptionsRegistry {
 public:
  struct Option {
    std::string category;
    std::string name;
    std::function<void()> action;
  };
  struct Container {
    std::string name;
    std::vector<Option> options;
  };
  struct Readout {
    std::string name;
    std::function<std::string()> text;
  };

  static void AddContainer(Container container);
  static void RemoveContainer(const std::string& name);
  static const std::vector<Container>& Containers();
  // Runs the option of that category and name; false when there is none.
  static bool Invoke(const std::string& category, const std::string& name);

  static void AddReadout(Readout readout);
  static void RemoveReadout(const std::string& name);
  static const std::vector<Readout>& Readouts();

  // Forgets everything (tests).
  static void Clear();
};

}  // namespace engine
