#include "engine/render/SpriteBatch.h"

namespace engine {

void SpriteBatch::Begin(SDL_Renderer* renderer, bool batching) {
  _renderer = renderer;
  _batching = batching;
  _texture = nullptr;
  _hasTexture = false;
  _vertices.clear();
  _indices.clear();
  _drawCalls = 0;
  _triangles = 0;
}

void SpriteBatch::Use(SDL_Texture* texture) {
  if (_hasTexture && texture == _texture) return;
  Flush();
  _texture = texture;
  _hasTexture = true;
}

void SpriteBatch::Quad(SDL_Texture* texture, const SDL_FPoint pos[4], const SDL_FPoint uv[4], SDL_Color color) {
  Use(texture);
  const int base = static_cast<int>(_vertices.size());
  for (int i = 0; i < 4; ++i) _vertices.push_back(SDL_Vertex{pos[i], color, uv[i]});
  const int idx[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
  _indices.insert(_indices.end(), idx, idx + 6);
}

void SpriteBatch::Strip(SDL_Texture* texture, const SDL_Vertex* vertices, int count) {
  if (count < 4) return;
  Use(texture);
  const int base = static_cast<int>(_vertices.size());
  _vertices.insert(_vertices.end(), vertices, vertices + count);
  // Pairs (left, right) along the strip; two triangles per segment.
  for (int i = 0; i + 3 < count; i += 2) {
    const int a = base + i;
    const int idx[6] = {a, a + 1, a + 3, a, a + 3, a + 2};
    _indices.insert(_indices.end(), idx, idx + 6);
  }
}

void SpriteBatch::EndItem() {
  if (!_batching) Flush();
}

void SpriteBatch::Flush() {
  if (_indices.empty()) {
    _vertices.clear();
    return;
  }
  if (_renderer) {
    SDL_RenderGeometry(_renderer, _texture, _vertices.data(), static_cast<int>(_vertices.size()), _indices.data(),
                       static_cast<int>(_indices.size()));
    ++_drawCalls;
    _triangles += static_cast<int>(_indices.size() / 3);
  }
  _vertices.clear();
  _indices.clear();
}

}  // namespace engine
