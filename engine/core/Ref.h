#pragma once
// A weak handle to a scene object or component. It reads as null once its
// target has been destroyed, so code can ask whether "the object still
// exists"; a deactivated (pooled) object still exists. Copying a handle is
// cheap: two integers and a pointer, checked against the object table.

#include <cstddef>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    Reset(other.Get());
  }

  void Reset(T* target) {
    _target = target;
    _handle = target ? static_cast<const Object*>(target)->Handle() : ObjectHandle{};
  }

  T* Get() const { return (_target && Object::IsAlive(_handle)) ? _target : nullptr; }
  // The target's address, alive or not: only for a hint such as a prefetch,
  // never to be read through.
  const void* Address() const { return _target; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  operator T*() const { return Get(); }

  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  T* _target = nullptr;
  ObjectHandle _handle;
};

}  // namespace engine
