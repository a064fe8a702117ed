#pragma once
// Reorders a frame's segments of triangles (each one texture, with its
// screen bounds, in drawing order) so that segments sharing a texture come
// together and go out in few draw calls, while the picture stays the one of
// drawing every segment in turn: of two segments that overlap and differ in
// texture, the earlier one is still drawn first. Each segment gets the
// lowest depth that keeps it above whatever it overlaps (the same depth as
// an overlapped segment of its own texture, one more otherwise); segments
// are then drawn by depth, and within a depth by texture, each texture's
// segments in their first order.
//
// A grid of screen cells lists the segments seen so far, so each segment is
// checked only against those near it. A crowded cell (hundreds of sprites
// or labels over one spot) stops listing and answers from its summary: the
// deepest segment in it with its texture, and the deepest of any other
// texture. That is never lower than the exact answer, so overlapping
// segments still keep their order, and the work stays linear.

#include <cstdint>
#include <vector>

#include <SDL.h>

#include "engine/core/Math.h"

namespace engine {

class DrawOrder {
 public:
  struct Segment {
    SDL_Texture* texture;
    Vector2 min, max;  // screen pixels; touching edges do not overlap
  };

  // The drawing order of the segments (indices into them), for a screen of
  // that size in pixels; valid until the next call.
  const std::vector<int>& Sort(const std::vector<Segment>& segments, float screenWidth, float screenHeight);

 private:
  void AssignDepths(const std::vector<Segment>& segments, float screenWidth, float screenHeight);

  static constexpr int kListed = 32;
  struct Cell {
    int count = 0;  // segments that touched it
    int first = 0;  // its list in _listed
    int best = -1;  // the deepest segment's depth
    SDL_Texture* bestTexture = nullptr;
    int other = -1;  // the deepest of a texture other than bestTexture (-1: none)
  };
  std::vector<Cell> _cells;
  std::vector<int> _listed;
  std::vector<int> _stamp;
  std::vector<int> _depth;
  std::vector<int> _rank;
  std::vector<int> _order;
};

}  // namespace engine
