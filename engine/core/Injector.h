#pragma once
// The dependency-injection container: maps a type to one instance. Bindings
// are made at installation (an installer binds instances it made or found);
// components receive them in their Inject method, which the engine calls
// before Awake whenever a scene is loaded or a template is instantiated.
//
// Resolve of an unbound type is a contract violation: it logs the type and
// stops the program. TryResolve returns null instead.

#include <cstdlib>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Log.h"

namespace engine {

class Injector {
 public:
  // Binds T to an instance that the injector keeps alive.
  template <class T>
  void Bind(std::shared_ptr<T> instance) {
    _bindings[std::type_index(typeid(T))] = std::static_pointer_cast<void>(std::move(instance));
  }
  // Binds T to an instance owned elsewhere (a scene component kept across
  // loads, for instance).
  template <class T>
  void BindInstance(T* instance) {
    _bindings[std::type_index(typeid(T))] = std::shared_ptr<void>(std::shared_ptr<void>(), instance);
  }

  template <class T>
  T* TryResolve() const {
    auto it = _bindings.find(std::type_index(typeid(T)));
    return it == _bindings.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  template <class T>
  T* Resolve() const {
    T* instance = TryResolve<T>();
    if (!instance) {
      Log::Error(std::string("Injector: nothing is bound to ") + typeid(T).name() +
                 "; bind it in the installer before anything asks for it");
      std::abort();
    }
    return instance;
  }

  template <class T>
  bool IsBound() const {
    return _bindings.count(std::type_index(typeid(T))) != 0;
  }

  void Clear() { _bindings.clear(); }

 private:
  std::unordered_map<std::type_index, std::shared_ptr<void>> _bindings;
};

}  // namespace engine
