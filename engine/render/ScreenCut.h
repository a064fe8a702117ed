#pragma once
// Cuts convex shapes of SDL vertices to the rectangle of a draw target,
// [0, width] x [0, height] in draw pixels (y down). Texture coordinates and
// colours follow the cut along the edges, as the driver's own clipping
// would make them, so the picture stays the one of drawing the whole shape.
//
// Why it exists: Mesa's software GL sends a whole run of a draw call (about
// 4,000 vertices) through its slow clipping stages as soon as one vertex of
// the run lies outside the target, and there that run costs several times
// what it costs on the fast path. Shapes cut here never need the driver's
// clipping.

#include <SDL.h>

namespace engine {

class ScreenCut {
 public:
  // At most this many corners come out of a cut of a quad.
  static constexpr int kMaxCorners = 8;
  enum : int { kLeft = 1, kRight = 2, kTop = 4, kBottom = 8 };

  ScreenCut() = default;
  ScreenCut(float width, float height) : _width(width), _height(height) {}
  float Width() const { return _width; }
  float Height() const { return _height; }

  // A bit for each edge of the target the point lies beyond (0: inside or
  // on the edge).
  int Outside(const SDL_FPoint& p) const {
    return (p.x < 0 ? kLeft : 0) | (p.x > _width ? kRight : 0) | (p.y < 0 ? kTop : 0) |
           (p.y > _height ? kBottom : 0);
  }
  // The convex polygon `in` (3 or 4 corners in order) cut to the target,
  // into `out`; returns its corner count, below 3 when nothing is left.
  // The new corners lie on the edges exactly.
  int Cut(const SDL_Vertex* in, int count, SDL_Vertex out[kMaxCorners]) const;

 private:
  float _width = 0, _height = 0;
};

}  // namespace engine
