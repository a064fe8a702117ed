#pragma once
// The first component of the running scenes that implements an interface of
// the run (the hero's status, the arena's pick-ups): the run interface stands
// below the arena and the hero and knows them only by these interfaces.

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

template <class Interface>
Interface* FindInScene(engine::Component** holder = nullptr) {
  for (engine::Component* c : engine::Engine::Current()->FindObjectsOfType<engine::Component>(true)) {
    if (auto* found = dynamic_cast<Interface*>(c)) {
      if (holder) *holder = c;
      return found;
    }
  }
  return nullptr;
}
