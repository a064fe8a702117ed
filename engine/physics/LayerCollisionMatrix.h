#pragma once
// Which of the 32 layers meet which: a symmetric 32 x 32 table of bits, all
// set by default. Colliders on two layers that do not meet never touch,
// block or report contacts; queries filter by their own layer mask instead.

#include <cstdint>

namespace engine {

class LayerCollisionMatrix {
 public:
  static constexpr int kLayers = 32;

  LayerCollisionMatrix() { SetAll(true); }

  bool Collides(int a, int b) const {
    return ((_rows[a & 31] >> (static_cast<unsigned>(b) & 31u)) & 1u) != 0;
  }
  // Both directions; layers outside 0..31 are ignored.
  void Set(int a, int b, bool collide);
  void SetAll(bool collide);
  // The layers that layer a meets, one bit per layer.
  uint32_t Row(int a) const { return _rows[a & 31]; }

 private:
  uint32_t _rows[kLayers];
};

}  // namespace engine
