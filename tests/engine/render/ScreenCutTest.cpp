// Shapes cut to the draw target: what is left lies inside it, and every
// corner made by a cut carries the texture coordinates and colour that the
// shape's own map gives at that point, so the picture does not change.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/ScreenCut.h"

namespace {

using engine::ScreenCut;

SDL_Vertex V(float x, float y, float u, float v, Uint8 red = 255) { return {{x, y}, {red, 0, 0, 255}, {u, v}}; }

// The affine map of a triangle, from a point to its texture coordinates and red.
struct Map {
  explicit Map(const SDL_Vertex* t) : a(t[0]), b(t[1]), c(t[2]) {}
  void At(float x, float y, float& u, float& v, float& red) const {
    const float d = (b.position.y - c.position.y) * (a.position.x - c.position.x) +
                    (c.position.x - b.position.x) * (a.position.y - c.position.y);
    const float wa = ((b.position.y - c.position.y) * (x - c.position.x) + (c.position.x - b.position.x) * (y - c.position.y)) / d;
    const float wb = ((c.position.y - a.position.y) * (x - c.position.x) + (a.position.x - c.position.x) * (y - c.position.y)) / d;
    const float wc = 1 - wa - wb;
    u = wa * a.tex_coord.x + wb * b.tex_coord.x + wc * c.tex_coord.x;
    v = wa * a.tex_coord.y + wb * b.tex_coord.y + wc * c.tex_coord.y;
    red = wa * a.color.r + wb * b.color.r + wc * c.color.r;
  }
  SDL_Vertex a, b, c;
};

TEST(ScreenCutTest, WhatIsLeftLiesInsideAndFollowsTheShapesOwnMap) {
  const ScreenCut cut(320, 240);
  struct Case {
    const char* what;
    std::vector<SDL_Vertex> shape;
    int corners;  // after the cut; below 3: nothing left
  };
  const Case cases[] = {
      {"inside, edges touched", {V(0, 0, 0, 0), V(320, 0, 1, 0), V(0, 240, 0, 1)}, 3},
      {"across the left edge", {V(-40, 10, 0, 0), V(60, 10, 1, 0), V(60, 110, 1, 1), V(-40, 110, 0, 1)}, 4},
      {"over a corner", {V(280, 200, 0, 0, 0), V(360, 210, 1, 0, 100), V(300, 290, 0, 1, 250)}, 4},
      {"over both ends of an edge", {V(-20, 120, 0, 0, 0), V(340, 100, 1, 0, 100), V(160, 140, 0, 1, 250)}, 5},
      {"over the whole target", {V(-100, -50, 0, 0), V(500, -50, 1, 0), V(500, 400, 1, 1), V(-100, 400, 0, 1)}, 4},
      {"beyond the right edge", {V(330, 10, 0, 0), V(400, 10, 1, 0), V(400, 80, 1, 1)}, 0},
      {"around a corner without touching it", {V(-10, 235, 0, 0), V(-10, 300, 1, 0), V(50, 300, 0, 1)}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SDL_Vertex out[ScreenCut::kMaxCorners];
    const int n = cut.Cut(c.shape.data(), static_cast<int>(c.shape.size()), out);
    if (c.corners < 3) {
      EXPECT_LT(n, 3);
      continue;
    }
    ASSERT_EQ(n, c.corners);
    const Map map(c.shape.data());  // quads here are parallelograms: one map covers them
    for (int i = 0; i < n; ++i) {
      const SDL_FPoint p = out[i].position;
      EXPECT_EQ(cut.Outside(p), 0) << p.x << ", " << p.y;
      float u = 0, v = 0, red = 0;
      map.At(p.x, p.y, u, v, red);
      EXPECT_NEAR(out[i].tex_coord.x, u, 1e-5f);
      EXPECT_NEAR(out[i].tex_coord.y, v, 1e-5f);
      EXPECT_NEAR(out[i].color.r, red, 0.51f);
    }
  }
}

}  // namespace
