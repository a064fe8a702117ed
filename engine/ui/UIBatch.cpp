#include "engine/ui/UIBatch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

SDL_Color UIBatch::ToSDL(const Color& c) {
  auto q = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return SDL_Color{q(c.r), q(c.g), q(c.b), q(c.a)};
}

void UIBatch::Begin(float screenHeight) {
  _screenHeight = screenHeight;
  _vertices.clear();
  _indices.clear();
  _runs.clear();
}

void UIBatch::Open(SDL_Texture* texture) {
  if (_runs.empty() || _runs.back().texture != texture) {
    _runs.push_back({texture, static_cast<int>(_indices.size()), 0});
  }
}

SDL_Vertex UIBatch::Vertex(const Vector2& p, const Vector2& uv, SDL_Color c) const {
  SDL_Vertex v;
  v.position = SDL_FPoint{p.x, _screenHeight - p.y};
  v.color = c;
  v.tex_coord = SDL_FPoint{uv.x, uv.y};
  return v;
}

void UIBatch::AddQuad(SDL_Texture* texture, const Vector2 corners[4], const Vector2 uvs[4], SDL_Color color) {
  if (color.a == 0) return;
  Open(texture);
  const int base = static_cast<int>(_vertices.size());
  for (int i = 0; i < 4; ++i) _vertices.push_back(Vertex(corners[i], uvs[i], color));
  const int idx[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
  _indices.insert(_indices.end(), idx, idx + 6);
  _runs.back().indexCount += 6;
}

void UIBatch::AddFan(SDL_Texture* texture, const Vector2* points, const Vector2* uvs, int count, SDL_Color color) {
  if (color.a == 0 || count < 3) return;
  Open(texture);
  const int base = static_cast<int>(_vertices.size());
  for (int i = 0; i < count; ++i) _vertices.push_back(Vertex(points[i], uvs[i], color));
  for (int i = 1; i + 1 < count; ++i) {
    _indices.push_back(base);
    _indices.push_back(base + i);
    _indices.push_back(base + i + 1);
  }
  _runs.back().indexCount += 3 * (count - 2);
}

void UIBatch::Flush(SDL_Renderer* renderer) {
  _lastDrawCalls = 0;
  _lastTriangles = static_cast<int>(_indices.size() / 3);
  if (renderer && !_indices.empty()) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    for (const Run& run : _runs) {
      if (run.indexCount == 0) continue;
      if (SDL_RenderGeometry(renderer, run.texture, _vertices.data(), static_cast<int>(_vertices.size()),
                             _indices.data() + run.firstIndex, run.indexCount) != 0) {
        Log::Error(std::string("interface drawing failed: ") + SDL_GetError());
        break;
      }
      ++_lastDrawCalls;
    }
  }
  _vertices.clear();
  _indices.clear();
  _runs.clear();
}

}  // namespace engine
