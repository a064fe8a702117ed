#pragma once
// A plain RGBA picture, 8 bits per channel, straight (not premultiplied)
// alpha, rows top to bottom with no padding between them.
#include <cstdint>
#include <vector>

namespace art {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4

  Image() = default;
  Image(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h) * 4, 0) {}
  uint8_t* At(int x, int y) { return pixels.data() + (size_t(y) * width + x) * 4; }
  const uint8_t* At(int x, int y) const { return pixels.data() + (size_t(y) * width + x) * 4; }
};

}  // namespace art
