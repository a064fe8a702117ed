#pragma once
// The base of everything that lives in a scene: game objects and their
// components. Every object has a unique instance id (never reused while the
// program runs) and a name. Objects are not copied; templates are copied with
// Instantiate, which creates new objects.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

// Shared between an object and every weak handle to it; cleared when the
// object is destroyed so that handles read as null afterwards.
struct ObjectLife {
  Object* object = nullptr;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  int GetInstanceID() const { return _instanceId; }
  const std::string& GetName() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }

  // True once Destroy has been asked for (the object still exists until the
  // end of the frame).
  bool IsDestroyRequested() const { return _destroyRequested; }

  const std::shared_ptr<ObjectLife>& Life() const { return _life; }

 protected:
  friend class Engine;
  bool _destroyRequested = false;

 private:
  int _instanceId;
  std::string _name;
  std::shared_ptr<ObjectLife> _life;
};

}  // namespace engine
