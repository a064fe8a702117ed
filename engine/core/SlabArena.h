#pragma once
// Equal places carved out of large slabs, for objects of one size that are
// made and destroyed by the thousand (game objects). Places taken one after
// another lie side by side; a place given back is the next one handed out.
// On Linux each slab asks to sit in huge pages, so that a walk over many
// objects does not also miss the address cache every few objects. Slabs are
// freed with the arena. Not thread-safe.

#include <cstddef>
#include <vector>

namespace engine {

class SlabArena {
 public:
  // place: bytes per place, a multiple of alignment (a power of two, at least
  // a pointer's); slab: bytes per slab, at least one place; slabs are aligned
  // to their size when it is a power of two.
  SlabArena(size_t place, size_t alignment, size_t slab);
  ~SlabArena();
  SlabArena(const SlabArena&) = delete;
  SlabArena& operator=(const SlabArena&) = delete;

  void* Take();
  // p must have come from Take of this arena and not been given back since.
  void Give(void* p);

  size_t SlabCount() const { return _slabs.size(); }

 private:
  void NewSlab();

  size_t _place, _slab, _slabAlignment;
  void* _free = nullptr;  // given-back places, each holding the next
  char* _next = nullptr;  // the current slab's first unused place
  char* _end = nullptr;
  std::vector<void*> _slabs;
};

}  // namespace engine
