#include "engine/ui/UIBatch.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Screen cells of the overlap search, in pixels.
constexpr float kCell = 128.0f;
}  // namespace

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
    _segments.push_back({texture, static_cast<int>(_indices.size()), 0, Vector2(1e30f), Vector2(-1e30f), 0, 0});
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

void UIBatch::AssignDepths() {
  // A grid of screen cells lists the segments seen so far, so each segment
  // is checked only against those near it. A crowded cell (hundreds of
  // labels over one spot) stops listing and answers from its summary: the
  // deepest segment in it with its texture, and the deepest of any other
  // texture. That is never lower than the exact answer, so overlapping
  // segments still keep their order, and the work stays linear.
  const int cols = std::max(1, static_cast<int>(std::ceil(_screenWidth / kCell)));
  const int rows = std::max(1, static_cast<int>(std::ceil(_screenHeight / kCell)));
  _cells.resize(static_cast<size_t>(cols * rows));
  for (Cell& c : _cells) c = Cell{};
  _listed.clear();
  _stamp.assign(_segments.size(), -1);
  for (int i = 0; i < static_cast<int>(_segments.size()); ++i) {
    Segment& s = _segments[i];
    const int x0 = std::clamp(static_cast<int>(s.min.x / kCell), 0, cols - 1);
    const int x1 = std::clamp(static_cast<int>(s.max.x / kCell), 0, cols - 1);
    const int y0 = std::clamp(static_cast<int>(s.min.y / kCell), 0, rows - 1);
    const int y1 = std::clamp(static_cast<int>(s.max.y / kCell), 0, rows - 1);
    int depth = 0;
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const Cell& cell = _cells[y * cols + x];
        if (cell.count == 0) continue;
        if (cell.count > kListed) {
          depth = std::max(depth, cell.bestTexture == s.texture ? std::max(cell.best, cell.other + 1) : cell.best + 1);
          continue;
        }
        for (int k = 0; k < cell.count; ++k) {
          const int j = _listed[cell.first + k];
          if (_stamp[j] == i) continue;
          _stamp[j] = i;
          const Segment& o = _segments[j];
          // Touching edges do not overlap.
          if (o.max.x <= s.min.x || s.max.x <= o.min.x || o.max.y <= s.min.y || s.max.y <= o.min.y) continue;
          depth = std::max(depth, o.depth + (o.texture == s.texture ? 0 : 1));
        }
      }
    }
    s.depth = depth;
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        Cell& cell = _cells[y * cols + x];
        // The summary: a new segment is at least as deep as any in the cell
        // of its own texture, so it takes over the deepest place.
        if (cell.count == 0 || cell.bestTexture == s.texture) {
          cell.best = std::max(cell.best, depth);
        } else if (depth >= cell.best) {
          cell.other = cell.best;
          cell.best = depth;
        } else {
          cell.other = std::max(cell.other, depth);
        }
        cell.bestTexture = cell.count == 0 || depth >= cell.best ? s.texture : cell.bestTexture;
        if (cell.count < kListed) {
          // A cell's list is a run of kListed places in _listed, made on its first segment.
          if (cell.count == 0) {
            cell.first = static_cast<int>(_listed.size());
            _listed.resize(_listed.size() + kListed);
          }
          _listed[cell.first + cell.count] = i;
        }
        ++cell.count;
      }
    }
  }
}

void UIBatch::Flush(SDL_Renderer* renderer) {
  _lastDrawCalls = 0;
  _lastTriangles = static_cast<int>(_indices.size() / 3);
  const int n = static_cast<int>(_segments.size());
  _order.resize(n);
  for (int i = 0; i < n; ++i) _order[i] = i;
  if (_reorder && n > 1) {
    AssignDepths();
    std::unordered_map<SDL_Texture*, int> rank;
    for (Segment& s : _segments) s.textureRank = rank.emplace(s.texture, static_cast<int>(rank.size())).first->second;
    std::stable_sort(_order.begin(), _order.end(), [this](int a, int b) {
      const Segment& x = _segments[a];
      const Segment& y = _segments[b];
      if (x.depth != y.depth) return x.depth < y.depth;
      return x.textureRank < y.textureRank;
    });
  }
  if (renderer && !_indices.empty()) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    _sorted.clear();
    SDL_Texture* current = nullptr;
    auto draw = [&]() -> bool {
      if (_sorted.empty()) return true;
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
