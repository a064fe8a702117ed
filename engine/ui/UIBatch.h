#pragma once
// Collects the interface's triangles in drawing order and hands them to SDL
// in as few calls as possible: one SDL_RenderGeometry call per run of
// consecutive triangles that share a texture (null: untextured). Positions
// come in screen pixels with y up and are flipped to SDL's y-down pixels here.

#include <cstdint>
#include <vector>

#include <SDL.h>

#include "engine/core/Math.h"

namespace engine {

class UIBatch {
 public:
  // Starts a frame for a target of that height in pixels.
  void Begin(float screenHeight);

  // A quad with corners in the order lower-left, upper-left, upper-right,
  // lower-right (screen pixels, y up) and the matching texture coordinates.
  void AddQuad(SDL_Texture* texture, const Vector2 corners[4], const Vector2 uvs[4], SDL_Color color);
  // A convex fan around points[0].
  void AddFan(SDL_Texture* texture, const Vector2* points, const Vector2* uvs, int count, SDL_Color color);

  // Draws everything collected and empties the batch.
  void Flush(SDL_Renderer* renderer);

  // What the last flush did, for benchmarks and tests.
  int LastDrawCalls() const { return _lastDrawCalls; }
  int LastTriangles() const { return _lastTriangles; }
  int PendingTriangles() const { return static_cast<int>(_indices.size() / 3); }

  static SDL_Color ToSDL(const Color& c);

 private:
  void Open(SDL_Texture* texture);
  SDL_Vertex Vertex(const Vector2& p, const Vector2& uv, SDL_Color c) const;

  struct Run {
    SDL_Texture* texture;
    int firstIndex;
    int indexCount;
  };
  std::vector<SDL_Vertex> _vertices;
  std::vector<int> _indices;
  std::vector<Run> _runs;
  float _screenHeight = 0;
  int _lastDrawCalls = 0;
  int _lastTriangles = 0;
};

}  // namespace engine
