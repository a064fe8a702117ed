#pragma once
// Gathers textured triangles and draws them with as few SDL_RenderGeometry
// calls as the drawing order allows. Each renderer's part (up to EndItem) is
// a segment per texture with its screen bounds; at the flush the segments
// are reordered by DrawOrder, so that sprites of one page go out together
// wherever they do not overlap a sprite of another page drawn between them,
// and the picture is the one of drawing every item in turn. With batching
// off every item is its own call, in order (the reference the benchmark
// compares against). Positions are draw pixels (y down).
//
// What reaches the driver lies inside the target: a shape that crosses its
// edge is cut there (see ScreenCut) and a shape wholly outside is dropped.

#include <SDL.h>

#include <utility>
#include <vector>

#include "engine/render/DrawOrder.h"
#include "engine/render/ScreenCut.h"

namespace engine {

class SpriteBatch {
 public:
  // The target is the screen (Screen's size) until SetTargetSize.
  void Begin(SDL_Renderer* renderer, bool batching);
  // The size in pixels of what is drawn into from now on (a target texture);
  // shapes gathered since the last flush are cut to the new size too, so
  // flush before changing it.
  void SetTargetSize(float width, float height);
  // Corners in order: top-left, top-right, bottom-right, bottom-left.
  void Quad(SDL_Texture* texture, const SDL_FPoint pos[4], const SDL_FPoint uv[4], SDL_Color color);
  // A strip of n vertex pairs (trails), untextured when texture is null.
  // An untextured strip or quad is drawn with a white texel of a page instead
  // (the same picture), the page drawn last if it has one, so that it joins
  // that page's calls.
  void Strip(SDL_Texture* texture, const SDL_Vertex* vertices, int count);
  // Tells a page texture's opaque white texel (see Strip); kept until Begin.
  void SetWhiteTexel(SDL_Texture* texture, SDL_FPoint uv);
  // Ends one renderer's part; without batching this draws it at once.
  void EndItem();
  // Draws everything gathered (in the order above) and empties the batch.
  void Flush();

  int DrawCalls() const { return _drawCalls; }
  int Triangles() const { return _triangles; }
  // While set, every triangle drawn is also appended there, three vertices
  // each (benchmarks draw the same frame again as their reference).
  void SetCapture(std::vector<SDL_Vertex>* capture) { _capture = capture; }

 private:
  struct Segment {
    SDL_Texture* texture;
    int firstIndex;
    int indexCount;
    int firstVertex;  // its vertices are a run of their own
  };
  // The segment that the next triangles of this texture join.
  void Open(SDL_Texture* texture);
  // For an untextured shape (texture null): the page to draw it with and
  // its white texel (texture changed), or null (texture left null).
  const SDL_FPoint* White(SDL_Texture*& texture) const;
  void Grow(const SDL_FPoint& p);
  // Adds the convex polygon (corners in order, at most 4) cut to the
  // target, as a fan of `texture`'s segment (opened when anything is
  // left); its texture coordinates are the white texel when `white` is set.
  void AddCut(SDL_Texture* texture, const SDL_Vertex* corners, int count, const SDL_FPoint* white);
  // One call with the vertices and indices gathered in _call*.
  void Draw(SDL_Texture* texture);
  void Gather(const Segment& s, int vertexEnd);

  SDL_Renderer* _renderer = nullptr;
  bool _batching = true;
  bool _newItem = true;
  std::vector<SDL_Vertex> _vertices;
  std::vector<int> _indices;
  std::vector<Segment> _segments;
  std::vector<DrawOrder::Segment> _bounds;  // one per segment
  DrawOrder _order;
  // Scratch of the flush: one call's vertices and indices. SDL reads every
  // vertex handed to a call, so a call gets only its own.
  std::vector<SDL_Vertex> _callVertices;
  std::vector<int> _callIndices;
  std::vector<SDL_Vertex>* _capture = nullptr;
  std::vector<std::pair<SDL_Texture*, SDL_FPoint>> _white;
  ScreenCut _cut;  // the target's rectangle
  int _drawCalls = 0;
  int _triangles = 0;
};

}  // namespace engine
