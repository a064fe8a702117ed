/*
 * Changes the layer table for one pair or for all, writing a pair's bit in both rows so that a
 * lookup agrees in either order.
 */
#include "engine/physics/LayerCollisionMatrix.h"

namespace engine {

void LayerCollisionMatrix::Set(int a, int b, bool collide) {
  if (a < 0 || a >= kLayers || b < 0 || b >= kLayers) return;
  const uint32_t bitA = 1u << a;
  const uint32_t bitB = 1u << b;
  if (collide) {
    _rows[a] |= bitB;
    _rows[b] |= bitA;
  } else {
    _rows[a] &= ~bitB;
    _rows[b] &= ~bitA;
  }
}

void LayerCollisionMatrix::SetAll(bool collide) {
  for (uint32_t& row : _rows) row = collide ? 0xffffffffu : 0u;
}

}  // namespace engine
