// The interface batch hands SDL only what lies on the screen: triangles
// across its edge cut there, and none wholly outside, whether the batch
// indexes them or they come written whole.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/UIBatch.h"

namespace {

TEST(UIBatchTest, WhatReachesTheDriverLiesOnTheScreen) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  engine::UIBatch batch;
  std::vector<SDL_Vertex> drawn;
  batch.SetCapture(&drawn);
  batch.Begin(320, 240);
  const engine::Vector2 uvs[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  auto quad = [&](float x0, float y0, float x1, float y1) {
    batch.BeginElement();
    const engine::Vector2 corners[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    batch.AddQuad(nullptr, corners, uvs, SDL_Color{255, 255, 255, 255});
  };
  quad(10, 10, 50, 50);      // inside: its two triangles as they are
  quad(-30, 100, 30, 140);   // across the left edge: cut there
  quad(400, 10, 450, 50);    // beyond the right edge: left out
  // Whole triangles written straight in SDL's pixels (y down), across the
  // bottom edge: a 20 x 20 square of which 20 x 10 shows.
  SDL_Vertex* v = batch.BeginTriangles(nullptr, 6);
  const SDL_Color white{255, 255, 255, 255};
  const SDL_FPoint square[6] = {{200, 230}, {220, 230}, {220, 250}, {200, 230}, {220, 250}, {200, 250}};
  for (int i = 0; i < 6; ++i) v[i] = SDL_Vertex{square[i], white, {0, 0}};
  batch.EndTriangles(6, {200, 230}, {220, 250});
  batch.Flush(renderer);
  ASSERT_EQ(drawn.size() % 3, 0u);
  float area = 0;
  for (size_t i = 0; i + 2 < drawn.size(); i += 3) {
    const SDL_FPoint a = drawn[i].position, b = drawn[i + 1].position, c = drawn[i + 2].position;
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  EXPECT_NEAR(area, 40 * 40 + 30 * 40 + 20 * 10, 0.01f) << "the inside quad whole, the parts of the cut ones on the screen";
  float leftmost = 1e9f;
  for (const SDL_Vertex& v : drawn) {
    EXPECT_TRUE(v.position.x >= 0 && v.position.x <= 320 && v.position.y >= 0 && v.position.y <= 240)
        << v.position.x << ", " << v.position.y;
    leftmost = std::min(leftmost, v.position.x);
  }
  EXPECT_EQ(leftmost, 0.0f) << "the cut quad reaches the edge";
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

}  // namespace
