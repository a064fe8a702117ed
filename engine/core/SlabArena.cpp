/*
 * Hands out equal places, first from the chain of returned ones, otherwise by moving a pointer
 * through the newest slab. The chain's links are stored in the returned places themselves, so Give
 * allocates nothing but overwrites their first bytes.
 */
#include "engine/core/SlabArena.h"

#include <algorithm>
#include <bit>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace engine {

SlabArena::SlabArena(size_t place, size_t alignment, size_t slab)
    : _place(place), _slab(slab), _slabAlignment(std::has_single_bit(slab) ? std::max(slab, alignment) : alignment) {}

SlabArena::~SlabArena() {
  for (void* s : _slabs) ::operator delete(s, std::align_val_t{_slabAlignment});
}

void* SlabArena::Take() {
  if (_free) {
    void* p = _free;
    _free = *static_cast<void**>(p);
    return p;
  }
  // Also true on the first call, when both pointers are null. A remainder too small is left
  // unused: 48-byte places in a 100-byte slab leave 4 bytes.
  if (static_cast<size_t>(_end - _next) < _place) NewSlab();
  void* p = _next;
  _next += _place;
  return p;
}

void SlabArena::Give(void* p) {
  *static_cast<void**>(p) = _free;
  _free = p;
}

void SlabArena::NewSlab() {
  void* slab = ::operator new(_slab, std::align_val_t{_slabAlignment});
  _slabs.push_back(slab);
  _next = static_cast<char*>(slab);
  _end = _next + _slab;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  madvise(slab, _slab, MADV_HUGEPAGE);  // a hint: refused, the slab stays in small pages
#endif
}

}  // namespace engine
