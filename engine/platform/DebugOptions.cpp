/*
 * Holds the registered containers and readouts in two lists that last for the whole process.
 * Adding replaces an entry in place or appends it, so the lists keep the order of first
 * registration. The accessors return the live lists, not copies: adding or removing during a loop
 * over one can invalidate that loop. Nothing is locked, so calls from several threads must not
 * overlap.
 */
#include "engine/platform/DebugOptions.h"

#include <algorithm>

namespace engine {

namespace {
// The list is made on the first call, so code that registers during static initialisation finds it
// ready.
std::vector<DebugOptionsRegistry::Container>& Containers() {
  static std::vector<DebugOptionsRegistry::Container> list;
  return list;
}
std::vector<DebugOptionsRegistry::Readout>& Readouts() {
  static std::vector<DebugOptionsRegistry::Readout> list;
  return list;
}
}  // namespace

void DebugOptionsRegistry::AddContainer(Container container) {
  // The engine:: prefix is needed: inside the class the plain name finds the member, which gives a
  // const list.
  auto& list = engine::Containers();
  auto it = std::find_if(list.begin(), list.end(), [&](const Container& c) { return c.name == container.name; });
  if (it != list.end()) {
    *it = std::move(container);
  } else {
    list.push_back(std::move(container));
  }
}

void DebugOptionsRegistry::RemoveContainer(const std::string& name) {
  std::erase_if(engine::Containers(), [&](const Container& c) { return c.name == name; });
}

const std::vector<DebugOptionsRegistry::Container>& DebugOptionsRegistry::Containers() { return engine::Containers(); }

bool DebugOptionsRegistry::Invoke(const std::string& category, const std::string& name) {
  for (const Container& c : engine::Containers()) {
    for (const Option& o : c.options) {
      // An option with an empty action is passed over and the search goes on, so false also covers
      // a name that is listed but cannot run. Of several matches, the first registered runs.
      if (o.category == category && o.name == name && o.action) {
        o.action();
        return true;
      }
    }
  }
  return false;
}

void DebugOptionsRegistry::AddReadout(Readout readout) {
  auto& list = engine::Readouts();
  auto it = std::find_if(list.begin(), list.end(), [&](const Readout& r) { return r.name == readout.name; });
  if (it != list.end()) {
    *it = std::move(readout);
  } else {
    list.push_back(std::move(readout));
  }
}

void DebugOptionsRegistry::RemoveReadout(const std::string& name) {
  std::erase_if(engine::Readouts(), [&](const Readout& r) { return r.name == name; });
}

const std::vector<DebugOptionsRegistry::Readout>& DebugOptionsRegistry::Readouts() { return engine::Readouts(); }

void DebugOptionsRegistry::Clear() {
  engine::Containers().clear();
  engine::Readouts().clear();
}

}  // namespace engine
