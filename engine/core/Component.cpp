/*
 * Passes a component's enabling and routine calls on to the current Engine, which owns the update
 * lists and the scheduler.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  if (dynamic_cast<Transform*>(this)) return;
  // Set before the call below, because the engine reads the flag to choose between activating and
  // deactivating.
  _enabled = enabled;
  if (Engine* e = Engine::Current()) e->OnComponentEnabledChanged(this);
}

const std::string& Component::TypeName() const {
  static const std::string unknown = "Component";
  return _type ? _type->name : unknown;
}

Coroutine Component::StartCoroutine(Routine routine) {
  // Only the object's state counts here: a disabled component on an active object can still start
  // routines.
  if (!_gameObject || !_gameObject->IsActiveInHierarchy()) {
    Log::Error("a routine cannot start on " + (_gameObject ? _gameObject->GetName() : GetName()) +
               " because its object is inactive");
    return {};
  }
  return Engine::Current()->Routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(Coroutine handle) {
  if (Engine* e = Engine::Current()) e->Routines().Stop(handle);
}

void Component::StopAllCoroutines() {
  if (Engine* e = Engine::Current()) e->Routines().StopAllOf(this);
}

}  // namespace engine
