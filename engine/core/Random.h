#pragma once
// The one random source of the whole game. The game never seeds it; tests and
// the autoplay bot may, so that a run repeats exactly.

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Random {
 public:
  static void InitState(uint64_t seed);
  // Uniform in [0, 1]; both ends can come out.
  static float Value();
  // Uniform float in [min, max]; both ends can come out.
  static float Range(float min, float max);
  // Uniform int in [min, max); min when max <= min.
  static int Range(int min, int max);
  static uint64_t NextBits();
  // Uniform inside the unit circle (x, y) and inside the unit sphere.
  static Vector2 InsideUnitCircle();
  static Vector3 InsideUnitSphere();
};

}  // namespace engine
