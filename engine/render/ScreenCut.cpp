#include "engine/render/ScreenCut.h"

#include <algorithm>

namespace engine {

namespace {

// A corner being cut, its colour in floats so that a corner made between
// two colours is rounded once.
struct Corner {
  float x, y, u, v, r, g, b, a;
};

Uint8 ToByte(float c) { return static_cast<Uint8>(std::clamp(c, 0.0f, 255.0f) + 0.5f); }

// Keeps the part of the polygon `in` (n corners) on the side of one edge
// where `distance` is not negative; returns the corners left in `out`.
template <typename Distance>
int CutBy(const Corner* in, int n, Corner* out, Distance distance, bool alongX, float edge) {
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const Corner& a = in[i];
    const Corner& b = in[i + 1 < n ? i + 1 : 0];
    const float da = distance(a), db = distance(b);
    if (da >= 0) out[m++] = a;
    if ((da >= 0) != (db >= 0)) {
      const float t = da / (da - db);
      Corner c{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t,
               a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
      // On the edge exactly: a rounding past it would bring the clipping back.
      (alongX ? c.x : c.y) = edge;
      out[m++] = c;
    }
  }
  return m;
}

}  // namespace

int ScreenCut::Cut(const SDL_Vertex* in, int count, SDL_Vertex out[kMaxCorners]) const {
  // Each edge adds at most one corner: 4 + 4.
  Corner a[kMaxCorners], b[kMaxCorners];
  int n = std::min(count, 4);
  for (int i = 0; i < n; ++i) {
    const SDL_Vertex& v = in[i];
    a[i] = {v.position.x, v.position.y, v.tex_coord.x, v.tex_coord.y, static_cast<float>(v.color.r),
            static_cast<float>(v.color.g), static_cast<float>(v.color.b), static_cast<float>(v.color.a)};
  }
  const float w = _width, h = _height;
  n = CutBy(a, n, b, [](const Corner& c) { return c.x; }, true, 0.0f);
  n = CutBy(b, n, a, [w](const Corner& c) { return w - c.x; }, true, w);
  n = CutBy(a, n, b, [](const Corner& c) { return c.y; }, false, 0.0f);
  n = CutBy(b, n, a, [h](const Corner& c) { return h - c.y; }, false, h);
  for (int i = 0; i < n; ++i) {
    const Corner& c = a[i];
    out[i] = SDL_Vertex{{c.x, c.y}, {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}, {c.u, c.v}};
  }
  return n;
}

}  // namespace engine
