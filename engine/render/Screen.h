#pragma once
// The size of what the game draws into, in pixels, and the part of it that
// the device does not cover (notches, rounded corners). Screen points are
// pixels with the origin at the bottom-left corner and y upwards, the same
// convention as the interface's anchored rectangles; camera conversions and
// input positions use it too. The platform (or a test) sets the values.

#include "engine/core/Math.h"

namespace engine {

class Screen {
 public:
  static int Width();
  static int Height();
  static void SetSize(int width, int height);

  // x, y, width, height in screen pixels; the whole screen unless the
  // platform reports a smaller safe area.
  static Vector4 SafeArea();
  static void SetSafeArea(const Vector4& area);
  static void ClearSafeArea();

  // Dots per inch of the display (96 when unknown).
  static float Dpi();
  static void SetDpi(float dpi);
};

}  // namespace engine
