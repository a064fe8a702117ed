#pragma once
// Gathers textured triangles and draws them with as few SDL_RenderGeometry
// calls as the texture changes allow: consecutive quads of one texture go out
// in one call. With batching off every item is its own call (the reference
// the benchmark compares against). Positions are draw pixels (y down).

#include <SDL.h>

#include <vector>

namespace engine {

class SpriteBatch {
 public:
  void Begin(SDL_Renderer* renderer, bool batching);
  // Corners in order: top-left, top-right, bottom-right, bottom-left.
  void Quad(SDL_Texture* texture, const SDL_FPoint pos[4], const SDL_FPoint uv[4], SDL_Color color);
  // A strip of n vertex pairs (trails), untextured when texture is null.
  void Strip(SDL_Texture* texture, const SDL_Vertex* vertices, int count);
  // Ends one renderer's part; without batching this draws it at once.
  void EndItem();
  void Flush();

  int DrawCalls() const { return _drawCalls; }
  int Triangles() const { return _triangles; }

 private:
  void Use(SDL_Texture* texture);

  SDL_Renderer* _renderer = nullptr;
  SDL_Texture* _texture = nullptr;
  bool _batching = true;
  bool _hasTexture = false;  // _texture is meaningful (null is a valid, untextured batch)
  std::vector<SDL_Vertex> _vertices;
  std::vector<int> _indices;
  int _drawCalls = 0;
  int _triangles = 0;
};

}  // namespace engine
