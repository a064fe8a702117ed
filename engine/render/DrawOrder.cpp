/*
 * Sorts segments so that those sharing a texture are drawn together without changing which of two
 * overlapping ones ends up on top. Sort() handles the trivial cases itself, otherwise has
 * AssignDepths() give each segment a depth, then orders by depth and texture. The work arrays are
 * members reused from call to call, so the returned order is overwritten by the next one.
 */
#include "engine/render/DrawOrder.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace engine {

namespace {
// Screen cells of the overlap search, in pixels.
constexpr float kCell = 64.0f;
}  // namespace

// Takes segments in drawing order, so each looks only at earlier ones whose depth is final. Say A
// has texture 1, B with texture 2 overlaps A, and C with texture 1 overlaps B: they get 0, 1 and
// 2. A later D with texture 1 that overlaps only A gets 0 and can join A's draw call.
void DrawOrder::AssignDepths(const std::vector<Segment>& segments, float screenWidth, float screenHeight) {
  const int cols = std::max(1, static_cast<int>(std::ceil(screenWidth / kCell)));
  const int rows = std::max(1, static_cast<int>(std::ceil(screenHeight / kCell)));
  _cells.resize(static_cast<size_t>(cols * rows));
  for (Cell& c : _cells) c = Cell{};
  _listed.clear();
  _stamp.assign(segments.size(), -1);
  _depth.assign(segments.size(), 0);
  for (int i = 0; i < static_cast<int>(segments.size()); ++i) {
    const Segment& s = segments[i];
    // Clamping puts whatever lies off screen into the border cells, so such segments are still
    // compared with each other. A 1280 x 720 screen has 20 x 12 cells.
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
          // Treats the segment as overlapping everything in the cell. With its own texture deepest
          // it may share that depth, but must still pass the deepest of the others: best 3 and
          // other 3 give 4, best 3 and other 1 give 3.
          depth = std::max(depth, cell.bestTexture == s.texture ? std::max(cell.best, cell.other + 1) : cell.best + 1);
          continue;
        }
        for (int k = 0; k < cell.count; ++k) {
          const int j = _listed[cell.first + k];
          // Two segments can share several cells; the stamp makes each pair meet once per segment
          // i.
          if (_stamp[j] == i) continue;
          _stamp[j] = i;
          const Segment& o = segments[j];
          if (o.max.x <= s.min.x || s.max.x <= o.min.x || o.max.y <= s.min.y || s.max.y <= o.min.y) continue;
          depth = std::max(depth, _depth[j] + (o.texture == s.texture ? 0 : 1));
        }
      }
    }
    _depth[i] = depth;
    // Entered only after the depth is settled, so a segment never finds itself in a cell.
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
        // Counts on past kListed, which is how later segments know that the list is incomplete and
        // the summary must answer.
        ++cell.count;
      }
    }
  }
}

const std::vector<int>& DrawOrder::Sort(const std::vector<Segment>& segments, float screenWidth, float screenHeight) {
  const int n = static_cast<int>(segments.size());
  _order.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) _order[i] = i;
  if (n < 2) return _order;
  // With one texture the order as it is makes one call already.
  bool oneTexture = true;
  for (const Segment& s : segments) oneTexture = oneTexture && s.texture == segments.front().texture;
  if (oneTexture) return _order;
  AssignDepths(segments, screenWidth, screenHeight);
  std::unordered_map<SDL_Texture*, int> rank;
  _rank.resize(static_cast<size_t>(n));
  // emplace keeps an existing entry, so textures are numbered by first appearance: P, Q, P gives
  // 0, 1, 0. Ranking by pointer would let the order vary with memory addresses.
  for (int i = 0; i < n; ++i) _rank[i] = rank.emplace(segments[i].texture, static_cast<int>(rank.size())).first->second;
  // Stability keeps segments of equal depth and texture in their first order, which matters where
  // they overlap.
  std::stable_sort(_order.begin(), _order.end(), [this](int a, int b) {
    if (_depth[a] != _depth[b]) return _depth[a] < _depth[b];
    return _rank[a] < _rank[b];
  });
  return _order;
}

}  // namespace engine
