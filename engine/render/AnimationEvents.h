#pragma once
// The operations that animation events may call by name. A component type
// offers an operation once, in its module's type registration:
//   engine::AnimationEvents::Register<Enemy>("OnDeathAnimationEnd", &Enemy::OnDeathAnimationEnd);
//   engine::AnimationEvents::Register<Hero>("Footstep", &Hero::Footstep);  // void(const AnimationEvent&)
// When an animator passes an event's frame, every component of its object
// whose type offers that name is called, disabled ones included.

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/Component.h"

namespace engine {

class GameObject;

// What an event carries to the operation it calls.
struct AnimationEvent {
  std::string function;
  std::string stringParameter;
  float floatParameter = 0;
  int intParameter = 0;
  std::string state;  // the state whose timeline holds the event
};

class AnimationEvents {
 public:
  // Calls the operation when the component is of its type; false otherwise.
  using Handler = std::function<bool(Component&, const AnimationEvent&)>;

  // Derived types offer the operations of their bases.
  template <class T>
  static void Register(const std::string& name, void (T::*method)()) {
    Add(std::type_index(typeid(T)), name, [method](Component& c, const AnimationEvent&) -> bool {
      T* t = dynamic_cast<T*>(&c);
      if (t) (t->*method)();
      return t != nullptr;
    });
  }
  template <class T>
  static void Register(const std::string& name, void (T::*method)(const AnimationEvent&)) {
    Add(std::type_index(typeid(T)), name, [method](Component& c, const AnimationEvent& e) -> bool {
      T* t = dynamic_cast<T*>(&c);
      if (t) (t->*method)(e);
      return t != nullptr;
    });
  }

  // Calls the operation on every component of the object that offers it;
  // returns how many were called.
  static int Send(GameObject& target, const AnimationEvent& event);

 private:
  static void Add(std::type_index type, const std::string& name, Handler handler);
};

}  // namespace engine
