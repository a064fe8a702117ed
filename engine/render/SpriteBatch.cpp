/*
 * Collects triangles into shared vertex and index arrays, split into segments, and turns them into
 * draw calls at the flush. Quad and Strip test their corners against the target, drop or cut what
 * lies beyond it, and append the rest to the segment that Open chose. Begin comes first, EndItem
 * closes each renderer's part, and Flush sorts the segments, gathers runs of one texture and draws
 * them. Segments and bounds are parallel arrays, so they are pushed and cleared together.
 */
#include "engine/render/SpriteBatch.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Screen.h"

namespace engine {

namespace {

// Whether the quad is a parallelogram both on the screen and in the
// texture: then one affine map covers it, and it may be cut as one polygon
// instead of as its two triangles.
bool Affine(const SDL_FPoint pos[4], const SDL_FPoint uv[4]) {
  // In a parallelogram the two diagonals share their middle, so opposite corners have equal sums.
  // With x of 0, 10, 10, 0 the difference is 0; moving the third corner to 12 makes it 2, and the
  // quad is no longer affine.
  constexpr float kPixels = 1e-3f, kTexels = 1e-6f;
  return std::abs(pos[0].x + pos[2].x - pos[1].x - pos[3].x) < kPixels &&
         std::abs(pos[0].y + pos[2].y - pos[1].y - pos[3].y) < kPixels &&
         std::abs(uv[0].x + uv[2].x - uv[1].x - uv[3].x) < kTexels &&
         std::abs(uv[0].y + uv[2].y - uv[1].y - uv[3].y) < kTexels;
}

}  // namespace

void SpriteBatch::Begin(SDL_Renderer* renderer, bool batching) {
  _renderer = renderer;
  _cut = ScreenCut(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  _batching = batching;
  _newItem = true;
  _vertices.clear();
  _indices.clear();
  _segments.clear();
  _bounds.clear();
  _white.clear();
  _drawCalls = 0;
  _triangles = 0;
}

void SpriteBatch::Open(SDL_Texture* texture) {
  // A segment is continued only within one item and one texture. After EndItem even the same
  // texture gets a new segment, so that the bounds handed to the sort are those of a single item.
  if (!_newItem && !_segments.empty() && _segments.back().texture == texture) return;
  _segments.push_back({texture, static_cast<int>(_indices.size()), 0, static_cast<int>(_vertices.size())});
  // The bounds start inside out, so the first Grow sets both ends to its point.
  _bounds.push_back({texture, Vector2(1e30f), Vector2(-1e30f)});
  _newItem = false;
}

void SpriteBatch::Grow(const SDL_FPoint& p) {
  DrawOrder::Segment& b = _bounds.back();
  b.min = glm::min(b.min, Vector2(p.x, p.y));
  b.max = glm::max(b.max, Vector2(p.x, p.y));
}

void SpriteBatch::SetTargetSize(float width, float height) { _cut = ScreenCut(width, height); }

void SpriteBatch::AddCut(SDL_Texture* texture, const SDL_Vertex* corners, int count, const SDL_FPoint* white) {
  SDL_Vertex cut[ScreenCut::kMaxCorners];
  const int n = _cut.Cut(corners, count, cut);
  // Returns before Open, so a shape that is cut away entirely leaves no empty segment behind.
  if (n < 3) return;
  Open(texture);
  const int base = static_cast<int>(_vertices.size());
  for (int i = 0; i < n; ++i) {
    if (white) cut[i].tex_coord = *white;
    _vertices.push_back(cut[i]);
    Grow(cut[i].position);
  }
  // A fan around the first corner: five corners give the triangles 0 1 2, 0 2 3 and 0 3 4.
  for (int i = 1; i + 1 < n; ++i) {
    const int idx[3] = {base, base + i, base + i + 1};
    _indices.insert(_indices.end(), idx, idx + 3);
    _segments.back().indexCount += 3;
  }
}

void SpriteBatch::Quad(SDL_Texture* texture, const SDL_FPoint pos[4], const SDL_FPoint uv[4], SDL_Color color) {
  const int c0 = _cut.Outside(pos[0]), c1 = _cut.Outside(pos[1]), c2 = _cut.Outside(pos[2]), c3 = _cut.Outside(pos[3]);
  // Wholly beyond one edge: nothing of it shows.
  if (c0 & c1 & c2 & c3) return;
  // This may replace a null texture with a page, so it has to come before the texture is used to
  // open a segment.
  const SDL_FPoint* white = White(texture);
  if (c0 | c1 | c2 | c3) {
    const SDL_Vertex v[4] = {{pos[0], color, uv[0]}, {pos[1], color, uv[1]}, {pos[2], color, uv[2]},
                             {pos[3], color, uv[3]}};
    if (Affine(pos, uv)) {
      AddCut(texture, v, 4, white);
    } else {
      // Each triangle keeps its own map, as the driver draws them.
      const SDL_Vertex second[3] = {v[0], v[2], v[3]};
      AddCut(texture, v, 3, white);
      AddCut(texture, second, 3, white);
    }
    return;
  }
  Open(texture);
  const int base = static_cast<int>(_vertices.size());
  for (int i = 0; i < 4; ++i) {
    _vertices.push_back(SDL_Vertex{pos[i], color, white ? *white : uv[i]});
    Grow(pos[i]);
  }
  const int idx[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
  _indices.insert(_indices.end(), idx, idx + 6);
  _segments.back().indexCount += 6;
}

void SpriteBatch::SetWhiteTexel(SDL_Texture* texture, SDL_FPoint uv) {
  if (texture && uv.x >= 0) _white.emplace_back(texture, uv);
}

const SDL_FPoint* SpriteBatch::White(SDL_Texture*& texture) const {
  if (texture || _white.empty()) return nullptr;
  // The page of the latest segment is preferred, because the shape can then share its call;
  // without a match the first page registered serves. The pointer returned points into _white and
  // holds until that list changes.
  SDL_Texture* last = _segments.empty() ? nullptr : _segments.back().texture;
  texture = _white.front().first;
  const SDL_FPoint* white = &_white.front().second;
  for (const auto& [t, uv] : _white) {
    if (t == last) {
      texture = t;
      white = &uv;
    }
  }
  return white;
}

void SpriteBatch::Strip(SDL_Texture* texture, const SDL_Vertex* vertices, int count) {
  if (count < 4) return;
  // The AND starts with all bits set and the OR with none. A bit left in the AND means that one
  // edge has the whole strip beyond it; a bit in the OR means that some vertex is outside.
  int all = ~0, any = 0;
  for (int i = 0; i < count; ++i) {
    const int c = _cut.Outside(vertices[i].position);
    all &= c;
    any |= c;
  }
  if (all) return;
  const SDL_FPoint* white = White(texture);
  if (any) {
    // Steps by one pair and needs the next pair too, so six vertices give two quads, at 0 and 2.
    // The triangles are split as in the uncut path below.
    for (int i = 0; i + 3 < count; i += 2) {
      const SDL_Vertex first[3] = {vertices[i], vertices[i + 1], vertices[i + 3]};
      const SDL_Vertex second[3] = {vertices[i], vertices[i + 3], vertices[i + 2]};
      AddCut(texture, first, 3, white);
      AddCut(texture, second, 3, white);
    }
    return;
  }
  Open(texture);
  const int base = static_cast<int>(_vertices.size());
  _vertices.insert(_vertices.end(), vertices, vertices + count);
  if (white) {
    for (int i = base; i < base + count; ++i) _vertices[static_cast<size_t>(i)].tex_coord = *white;
  }
  for (int i = 0; i < count; ++i) Grow(vertices[i].position);
  // Pairs (left, right) along the strip; two triangles per segment.
  for (int i = 0; i + 3 < count; i += 2) {
    const int a = base + i;
    const int idx[6] = {a, a + 1, a + 3, a, a + 3, a + 2};
    _indices.insert(_indices.end(), idx, idx + 6);
    _segments.back().indexCount += 6;
  }
}

void SpriteBatch::EndItem() {
  _newItem = true;
  if (!_batching) Flush();
}

void SpriteBatch::Gather(const Segment& s, int vertexEnd) {
  // Moves indices from the batch's numbering to the call's: a segment starting at vertex 8,
  // gathered after 4 others, has a shift of -4, so index 9 becomes 5.
  const int shift = static_cast<int>(_callVertices.size()) - s.firstVertex;
  _callVertices.insert(_callVertices.end(), _vertices.begin() + s.firstVertex, _vertices.begin() + vertexEnd);
  for (int k = 0; k < s.indexCount; ++k) _callIndices.push_back(_indices[static_cast<size_t>(s.firstIndex + k)] + shift);
}

void SpriteBatch::Draw(SDL_Texture* texture) {
  const int count = static_cast<int>(_callIndices.size());
  if (count > 0) {
    // The capture is filled even without a renderer, while the counters below count only what was
    // handed to SDL.
    if (_capture) {
      for (int i : _callIndices) _capture->push_back(_callVertices[static_cast<size_t>(i)]);
    }
    if (_renderer) {
      SDL_RenderGeometry(_renderer, texture, _callVertices.data(), static_cast<int>(_callVertices.size()),
                         _callIndices.data(), count);
      ++_drawCalls;
      _triangles += count / 3;
    }
  }
  _callVertices.clear();
  _callIndices.clear();
}

void SpriteBatch::Flush() {
  // input: the segments gathered since the last flush
  // output: their triangles drawn, one call per run of one texture
  const int n = static_cast<int>(_segments.size());
  // A segment's vertices end where the next one gathered begins, so this takes the index in
  // _segments and not the place in the sorted order.
  auto vertexEnd = [&](int i) { return i + 1 < n ? _segments[i + 1].firstVertex : static_cast<int>(_vertices.size()); };
  bool oneTexture = true;
  for (const Segment& s : _segments) oneTexture = oneTexture && s.texture == _segments.front().texture;
  if (!_indices.empty() && oneTexture) {
    // Everything in one call, in the order gathered, as it stands.
    _callVertices.swap(_vertices);
    _callIndices.swap(_indices);
    Draw(_segments.front().texture);
  } else if (!_indices.empty()) {
    // Null means the order of gathering, which is kept when batching is off.
    const std::vector<int>* order = nullptr;
    if (_batching && n > 1) {
      order = &_order.Sort(_bounds, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    }
    SDL_Texture* current = nullptr;
    for (int k = 0; k < n; ++k) {
      const int i = order ? (*order)[static_cast<size_t>(k)] : k;
      const Segment& s = _segments[static_cast<size_t>(i)];
      if (s.indexCount == 0) continue;
      // A change of texture sends what was gathered so far. Segments of textures A, A, B make two
      // calls, the second one sent after the loop.
      if (s.texture != current && !_callIndices.empty()) Draw(current);
      current = s.texture;
      Gather(s, vertexEnd(i));
    }
    Draw(current);
  }
  _vertices.clear();
  _indices.clear();
  _segments.clear();
  _bounds.clear();
  _newItem = true;
}

}  // namespace engine
