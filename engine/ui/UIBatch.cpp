/*
 * Gathers textured triangles for a frame and draws them at Flush, then empties itself. AddQuad and
 * AddFan append to shared vertex and index lists, while BeginTriangles and EndTriangles fill a
 * separate array without indices. Both kinds are recorded as segments in one list, so their
 * relative order is known when Flush sorts them. Flush joins neighbouring indexed segments of one
 * texture into a single call, gives each whole segment its own, and cuts to the target just before
 * drawing.
 */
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
  _trianglesUsed = 0;
  _newElement = true;
}

// A segment's indices must be contiguous, so only the last segment is ever extended. The bounds
// start inverted (min huge, max hugely negative) so that the first Grow sets both. The reference
// holds only until the next segment is pushed.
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
  // On a target 600 high, y 100 counted from the bottom becomes 500 from the top.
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

// Reserves room without claiming it: _trianglesUsed moves only in EndTriangles. Growth at least
// doubles the array, so with 300 of 300 used a request for 90 gives a capacity of 600. Growing
// replaces the array, so a pointer from an earlier call must not be kept.
SDL_Vertex* UIBatch::BeginTriangles(SDL_Texture* texture, int vertices) {
  const int need = _trianglesUsed + std::max(vertices, 0);
  if (need > _trianglesCapacity) {
    const int capacity = std::max(need, 2 * _trianglesCapacity);
    // Left unset: the caller writes what it uses.
    std::unique_ptr<SDL_Vertex[]> grown(new SDL_Vertex[static_cast<size_t>(capacity)]);
    std::copy_n(_triangles.get(), _trianglesUsed, grown.get());
    _triangles = std::move(grown);
    _trianglesCapacity = capacity;
  }
  _trianglesTexture = texture;
  return _triangles.get() + _trianglesUsed;
}

void UIBatch::EndTriangles(int written, const Vector2& min, const Vector2& max) {
  if (written <= 0) return;
  // For a whole segment firstIndex is an offset into _triangles, not into _indices.
  _segments.push_back({_trianglesTexture, _trianglesUsed, 0, min, max, true, written});
  _trianglesUsed += written;
  // Forces Open to start a fresh segment; otherwise a following quad of the same texture would
  // join this one, and Flush does not read the indices of a whole segment.
  _newElement = true;
}

void UIBatch::AddFan(SDL_Texture* texture, const Vector2* points, const Vector2* uvs, int count, SDL_Color color) {
  if (color.a == 0 || count < 3) return;
  Segment& s = Open(texture);
  const int base = static_cast<int>(_vertices.size());
  for (int i = 0; i < count; ++i) {
    _vertices.push_back(Vertex(points[i], uvs[i], color));
    Grow(s, _vertices.back().position);
  }
  // Five points give the triangles (0,1,2), (0,2,3) and (0,3,4), which is count - 2 of them.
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
  // A first pass over the corners lets the usual run, fully on the target, go out without being
  // rebuilt.
  for (int i : _sorted) crossing = crossing || cut.Outside(_vertices[static_cast<size_t>(i)].position) != 0;
  if (!crossing) return;
  _cutIndices.clear();
  for (size_t t = 0; t + 2 < _sorted.size(); t += 3) {
    const int corner[3] = {_sorted[t], _sorted[t + 1], _sorted[t + 2]};
    int all = ~0, any = 0;
    // Outside gives a set of bits for the edges a point lies beyond. A bit common to all three
    // corners means the triangle cannot touch the target; corners beyond different edges may still
    // span it, so those triangles are cut.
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
    // New corners go at the end, so the indices already held by other triangles stay valid.
    _vertices.insert(_vertices.end(), left, left + std::max(n, 0));
    for (int i = 1; i + 1 < n; ++i) {
      const int idx[3] = {base, base + i, base + i + 1};
      _cutIndices.insert(_cutIndices.end(), idx, idx + 3);
    }
  }
  _sorted.swap(_cutIndices);
}

// Works like CutToTarget but without indices, so each triangle of a cut shape is written out in
// full. A true result may leave _cutWhole empty, when everything lay outside.
bool UIBatch::CutWholeToTarget(const SDL_Vertex* v, int count) {
  const ScreenCut cut(_screenWidth, _screenHeight);
  bool crossing = false;
  for (int i = 0; i < count && !crossing; ++i) crossing = cut.Outside(v[i].position) != 0;
  if (!crossing) return false;
  _cutWhole.clear();
  for (int t = 0; t + 2 < count; t += 3) {
    const int a = cut.Outside(v[t].position), b = cut.Outside(v[t + 1].position), c = cut.Outside(v[t + 2].position);
    if (!(a | b | c)) {
      _cutWhole.insert(_cutWhole.end(), v + t, v + t + 3);
      continue;
    }
    if (a & b & c) continue;  // wholly beyond one edge
    SDL_Vertex left[ScreenCut::kMaxCorners];
    const int n = cut.Cut(v + t, 3, left);
    for (int i = 1; i + 1 < n; ++i) {
      _cutWhole.push_back(left[0]);
      _cutWhole.push_back(left[i]);
      _cutWhole.push_back(left[i + 1]);
    }
  }
  return true;
}

void UIBatch::Flush(SDL_Renderer* renderer) {
  _lastDrawCalls = 0;
  // Counted before cutting, so triangles outside the target are included.
  _lastTriangles = static_cast<int>(_indices.size() / 3) + _trianglesUsed / 3;
  const int n = static_cast<int>(_segments.size());
  if (_reorder && n > 1) {
    _bounds.clear();
    for (const Segment& s : _segments) _bounds.push_back({s.texture, s.min, s.max});
    _order = _drawOrder.Sort(_bounds, _screenWidth, _screenHeight);
  } else {
    _order.resize(n);
    for (int i = 0; i < n; ++i) _order[i] = i;
  }
  if (renderer && (!_indices.empty() || _trianglesUsed > 0)) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    _sorted.clear();
    SDL_Texture* current = nullptr;
    auto call = [&](const SDL_Vertex* vertices, int count, const int* indices, int indexCount) -> bool {
      if (SDL_RenderGeometry(renderer, current, vertices, count, indices, indexCount) != 0) {
        Log::Error(std::string("interface drawing failed: ") + SDL_GetError());
        return false;
      }
      ++_lastDrawCalls;
      return true;
    };
    // Sends the run gathered in _sorted with the texture in current, so it has to be called before
    // current changes. It empties _sorted even on failure, which makes the last draw after the
    // loop do nothing once a call has failed.
    auto draw = [&]() -> bool {
      if (_sorted.empty()) return true;
      CutToTarget();
      if (_capture) {
        for (int i : _sorted) _capture->push_back(_vertices[static_cast<size_t>(i)]);
      }
      const bool ok = call(_vertices.data(), static_cast<int>(_vertices.size()), _sorted.data(),
                           static_cast<int>(_sorted.size()));
      _sorted.clear();
      return ok;
    };
    for (int i : _order) {
      const Segment& s = _segments[i];
      if (s.whole) {
        // A run of its own, in its place: what came before is drawn first.
        if (!draw()) break;
        current = s.texture;
        const SDL_Vertex* v = _triangles.get() + s.firstIndex;
        int count = s.vertexCount;
        // Bounds on the target (the writer cut what crossed it): as it is.
        const bool onTarget = s.min.x >= 0 && s.min.y >= 0 && s.max.x <= _screenWidth && s.max.y <= _screenHeight;
        if (!onTarget && CutWholeToTarget(v, count)) {
          v = _cutWhole.data();
          count = static_cast<int>(_cutWhole.size());
        }
        if (count == 0) continue;
        if (_capture) _capture->insert(_capture->end(), v, v + count);
        if (!call(v, count, nullptr, 0)) break;
        continue;
      }
      if (s.indexCount == 0) continue;
      if (s.texture != current) {
        if (!draw()) break;
        current = s.texture;
      }
      // Only indices are gathered in the new order; the vertices stay where they were added.
      _sorted.insert(_sorted.end(), _indices.begin() + s.firstIndex, _indices.begin() + s.firstIndex + s.indexCount);
    }
    // The last run has no texture change after it to send it.
    draw();
  }
  // Emptied even without a renderer or after a failed call, so nothing carries over into the next
  // flush.
  _vertices.clear();
  _indices.clear();
  _segments.clear();
  _trianglesUsed = 0;
}

}  // namespace engine
