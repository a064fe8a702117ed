#pragma once
// The base of everything that lives in a scene: game objects and their
// components. Every object has a unique instance id (never reused while the
// program runs) and a name. Objects are not copied; templates are copied with
// Instantiate, which creates new objects.
//
// Each live object holds a slot of the object table; a handle is (slot,
// generation), and the generation moves on when the object ends, so a handle
// to a destroyed object is recognised (weak references, the destroy queue).
// Objects made one after another get neighbouring slots, so checking many
// handles in creation order stays in the cache.

#include <cstdint>
#include <memory_resource>
#include <string>
#include <unordered_map>

namespace engine {

class Object;

namespace detail {
struct ObjectSlot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
// The object table's storage as it stands, read by the inline lookup (handles
// are resolved everywhere, every frame). Kept up to date as the table grows.
extern constinit const ObjectSlot* g_objectSlots;
extern constinit uint32_t g_objectSlotCount;
}  // namespace detail

struct ObjectHandle {
  uint32_t slot = 0;  // 0: no object
  uint32_t generation = 0;
  bool operator==(const ObjectHandle&) const = default;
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

  ObjectHandle Handle() const { return _handle; }
  // The object of a handle, or null once it has ended.
  static Object* Resolve(ObjectHandle handle);
  static bool IsAlive(ObjectHandle handle) { return Resolve(handle) != nullptr; }

 private:
  ObjectHandle _handle;
  std::string _name;

  // Last, so that a game object's id and destroy flag share a cache line
  // with what activating it reads (see GameObject).
 protected:
  friend class Engine;
  bool _destroyRequested = false;

 private:
  int _instanceId;
};

inline Object* Object::Resolve(ObjectHandle h) {
  if (h.slot == 0 || h.slot >= detail::g_objectSlotCount) return nullptr;
  const detail::ObjectSlot& s = detail::g_objectSlots[h.slot];
  return s.generation == h.generation ? s.object : nullptr;
}

// Where Instantiate maps each object of a template to its copy (kept in
// memory of the copy's own, see Engine::CloneDetached).
using ObjectRemap = std::pmr::unordered_map<const Object*, Object*>;

}  // namespace engine
