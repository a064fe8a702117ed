#include "engine/core/Object.h"

#include <vector>

namespace engine {

namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

// Slot 0 stays empty so that a default handle never resolves. Main thread only.
struct Table {
  std::vector<Slot> slots{Slot{}};
  std::vector<uint32_t> free;
};

Table& Objects() {
  static Table table;
  return table;
}

int g_nextInstanceId = 1;

}  // namespace

Object::Object() : _instanceId(g_nextInstanceId++) {
  Table& t = Objects();
  uint32_t slot;
  if (!t.free.empty()) {
    slot = t.free.back();
    t.free.pop_back();
  } else {
    slot = static_cast<uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  t.slots[slot].object = this;
  _handle = {slot, t.slots[slot].generation};
}

Object::~Object() {
  Table& t = Objects();
  Slot& s = t.slots[_handle.slot];
  s.object = nullptr;
  ++s.generation;
  t.free.push_back(_handle.slot);
}

Object* Object::Resolve(ObjectHandle h) {
  const Table& t = Objects();
  if (h.slot == 0 || h.slot >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[h.slot];
  return s.generation == h.generation ? s.object : nullptr;
}

bool Object::IsAlive(ObjectHandle h) { return Resolve(h) != nullptr; }

}  // namespace engine
