#include "engine/render/AnimationEvents.h"

#include <map>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

namespace {

struct Entry {
  std::type_index type;
  AnimationEvents::Handler handler;
};

std::map<std::string, std::vector<Entry>, std::less<>>& Handlers() {
  static std::map<std::string, std::vector<Entry>, std::less<>> table;
  return table;
}

}  // namespace

void AnimationEvents::Add(std::type_index type, const std::string& name, Handler handler) {
  auto& list = Handlers()[name];
  for (Entry& e : list) {
    if (e.type == type) {
      e.handler = std::move(handler);
      return;
    }
  }
  list.push_back({type, std::move(handler)});
}

int AnimationEvents::Send(GameObject& target, const AnimationEvent& event) {
  auto it = Handlers().find(event.function);
  if (it == Handlers().end()) return 0;
  const std::vector<Entry> entries = it->second;  // copy: an operation may register more
  int called = 0;
  // By index: an operation may add components to the object.
  for (size_t i = 0; i < target.Components().size(); ++i) {
    Component* c = target.Components()[i].get();
    for (const Entry& e : entries) {
      if (e.handler(*c, event)) {
        ++called;
        break;  // one call per component, even if several bases offer the name
      }
    }
  }
  return called;
}

}  // namespace engine
