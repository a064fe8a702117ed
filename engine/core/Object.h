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
#include <string>

namespace engine {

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
  // The object of a handle, or null once it has ended. Inline: weak handles
  // are checked many thousand times a frame.
  static Object* Resolve(ObjectHandle handle) {
    if (handle.slot == 0 || handle.slot >= s_slotCount) return nullptr;
    const TableSlot& s = s_slots[handle.slot];
    return s.generation == handle.generation ? s.object : nullptr;
  }
  static bool IsAlive(ObjectHandle handle) { return Resolve(handle) != nullptr; }

 protected:
  friend class Engine;
  bool _destroyRequested = false;

 private:
  struct TableSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  // The object table's slots, kept in Object.cpp (slot 0 stays empty, so
  // that a default handle never resolves); main thread only.
  static inline const TableSlot* s_slots = nullptr;
  static inline uint32_t s_slotCount = 0;
  friend struct ObjectTable;

  int _instanceId;
  ObjectHandle _handle;
  std::string _name;
};

}  // namespace engine
