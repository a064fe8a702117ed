#include "engine/ui/UIBatch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

SDL_Color UIBatch::ToSDL(const Color& c) {
  auto q = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return SDL_Color{q(c.r), q(c.g), q(c.b), q(c.a)};
}

void UIBatch::Begin(float screenWidth, float screenHeight) {
  _screenWidth = screenWidth;
  _screenHeight = screenHeight;
  _vertices.clear();
  _indices.clear();
  _segments.clear();
  _newElement = true;
}

UIBatch::Segment& UIBatch::Open(SDL_Texture* texture) {
  if (_newElement || _segments.empty() || _segments.back().texture != texture) {
    _segments.push_back({texture, static_cast<int>(_indices.size()), 0, Vector2(1e30f), Vector2(-1e30f)});
    _newElement = false;
  }
  return _segments.back();
}

void UIBatch::Grow(Segment& s, const SDL_FPoint& p) {
  s.min = glm::min(s.min, Vector2(p.x, p.y));
  s.max = glm::max(s.max, Vector2(p.x, p.y));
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
  Segment& s = Open(texture);
  const int base = static_cast<int>(_vertices.size());
  for (int i = 0; i < 4; ++i) {
    _vertices.push_back(Vertex(corners[i], uvs[i], color));
    Grow(s, _vertices.back().position);
  }
  const int idx[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
  _indices.insert(_indices.end(), idx, idx + 6);
  s.indexCount += 6;
}

void UIBatch::AddQuads(SDL_Texture* texture, const SDL_Vertex* vertices, int quads, const Vector2& min,
                       const Vector2& max) {
  if (quads <= 0) return;
  Segment& s = Open(texture);
  const int base = static_cast<int>(_vertices.size());
  _vertices.insert(_vertices.end(), vertices, vertices + 4 * quads);
  const size_t first = _indices.size();
  _indices.resize(first + 6 * static_cast<size_t>(quads));
  int* idx = _indices.data() + first;
  for (int q = 0; q < quads; ++q, idx += 6) {
    const int b = base + 4 * q;
    idx[0] = b;
    idx[1] = b + 1;
    idx[2] = b + 2;
    idx[3] = b;
    idx[4] = b + 2;
    idx[5] = b + 3;
  }
  s.min = glm::min(s.min, min);
  s.max = glm::max(s.max, max);
  s.indexCount += 6 * quads;
}

void UIBatch::AddFan(SDL_Texture* texture, const Vector2* points, const Vector2* uvs, int count, SDL_Color color) {
  if (color.a == 0 || count < 3) return;
  Segment& s = Open(texture);
  const int base = static_cast<int>(_vertices.size());
  for (int i = 0; i < count; ++i) {
    _vertices.push_back(Vertex(points[i], uvs[i], color));
    Grow(s, _vertices.back().position);
  }
  for (int i = 1; i + 1 < count; ++i) {
    _indices.push_back(base);
    _indices.push_back(base + i);
    _indices.push_back(base + i + 1);
  }
  s.indexCount += 3 * (count - 2);
}

void UIBatch::CutToTarget() {
  const ScreenCut cut(_screenWidth, _screenHeight);
  bool crossing = false;
  for (int i : _sorted) crossing = crossing || cut.Outside(_vertices[static_cast<size_t>(i)].position) != 0;
  if (!crossing) return;
  _cutIndices.clear();
  for (size_t t = 0; t + 2 < _sorted.size(); t += 3) {
    const int corner[3] = {_sorted[t], _sorted[t + 1], _sorted[t + 2]};
    int all = ~0, any = 0;
    for (int i : corner) {
      const int c = cut.Outside(_vertices[static_cast<size_t>(i)].position);
      all &= c;
      any |= c;
    }
    if (!any) {
      _cutIndices.insert(_cutIndices.end(), corner, corner + 3);
      continue;
    }
    if (all) continue;  // wholly beyond one edge
    const SDL_Vertex triangle[3] = {_vertices[static_cast<size_t>(corner[0])], _vertices[static_cast<size_t>(corner[1])],
                                    _vertices[static_cast<size_t>(corner[2])]};
    SDL_Vertex left[ScreenCut::kMaxCorners];
    const int n = cut.Cut(triangle, 3, left);
    const int base = static_cast<int>(_vertices.size());
    _vertices.insert(_vertices.end(), left, left + std::max(n, 0));
    for (int i = 1; i + 1 < n; ++i) {
      const int idx[3] = {base, base + i, base + i + 1};
      _cutIndices.insert(_cutIndices.end(), idx, idx + 3);
    }
  }
  _sorted.swap(_cutIndices);
}

void UIBatch::Flush(SDL_Renderer* renderer) {
  _lastDrawCalls = 0;
  _lastTriangles = static_cast<int>(_indices.size() / 3);
  const int n = static_cast<int>(_segments.size());
  if (_reorder && n > 1) {
    _bounds.clear();
    for (const Segment& s : _segments) _bounds.push_back({s.texture, s.min, s.max});
    _order = _drawOrder.Sort(_bounds, _screenWidth, _screenHeight);
  } else {
    _order.resize(n);
    for (int i = 0; i < n; ++i) _order[i] = i;
  }
  if (renderer && !_indices.empty()) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    _sorted.clear();
    SDL_Texture* current = nullptr;
    auto draw = [&]() -> bool {
      if (_sorted.empty()) return true;
      CutToTarget();
      if (_capture) {
        for (int i : _sorted) _capture->push_back(_vertices[static_cast<size_t>(i)]);
      }
      if (SDL_RenderGeometry(renderer, current, _vertices.data(), static_cast<int>(_vertices.size()), _sorted.data(),
                             static_cast<int>(_sorted.size())) != 0) {
        Log::Error(std::string("interface drawing failed: ") + SDL_GetError());
        return false;
      }
      ++_lastDrawCalls;
      _sorted.clear();
      return true;
    };
    for (int i : _order) {
      const Segment& s = _segments[i];
      if (s.indexCount == 0) continue;
      if (s.texture != current) {
        if (!draw()) break;
        current = s.texture;
      }
      _sorted.insert(_sorted.end(), _indices.begin() + s.firstIndex, _indices.begin() + s.firstIndex + s.indexCount);
    }
    draw();
  }
  _vertices.clear();
  _indices.clear();
  _segments.clear();
}

}  // namespace engine
