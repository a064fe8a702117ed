#pragma once
// Collects the interface's triangles in drawing order and hands them to SDL
// in as few SDL_RenderGeometry calls as possible: one per run of triangles
// that share a texture (null: untextured). Each element's triangles form a
// segment with its screen bounds; at the flush, segments that do not overlap
// may change places so that runs sharing a texture merge, while anything
// that overlaps keeps its order (the picture is the same as drawing every
// element in turn). Positions come in screen pixels with y up and are flipped
// to SDL's y-down pixels here. The reordering is engine::DrawOrder's.
// Triangles that cross the target's edge reach SDL cut there, and those
// wholly outside not at all (see ScreenCut).
//
// A segment of whole triangles (thousands of floating numbers) is written
// by its element straight into the batch in SDL's pixels, three vertices a
// triangle, and handed to SDL in one call of its own in its place: no
// indices to copy, check and expand.

#include <cstdint>
#include <memory>
#include <vector>

#include <SDL.h>

#include "engine/core/Math.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/ScreenCut.h"

namespace engine {

class UIBatch {
 public:
  // Starts a frame for a target of that size in pixels.
  void Begin(float screenWidth, float screenHeight);
  // What follows belongs to the next element (segments never span two).
  void BeginElement() { _newElement = true; }

  // A quad with corners in the order lower-left, upper-left, upper-right,
  // lower-right (screen pixels, y up) and the matching texture coordinates.
  void AddQuad(SDL_Texture* texture, const Vector2 corners[4], const Vector2 uvs[4], SDL_Color color);
  // Room for up to `vertices` vertices of triangles of the texture, three a
  // triangle in SDL's pixels (y down), handed to SDL as they are written
  // (no indices): many at once (floating numbers). Write them there, then
  // say how many with EndTriangles. Nothing else may be added in between.
  SDL_Vertex* BeginTriangles(SDL_Texture* texture, int vertices);
  // The vertices written since BeginTriangles (a multiple of three), within
  // the bounds min..max in SDL's pixels. Bounds on the target spare the
  // flush a look at every vertex: a writer that cuts at the edge itself
  // hands its run over as it is.
  void EndTriangles(int written, const Vector2& min, const Vector2& max);
  float ScreenWidth() const { return _screenWidth; }
  float ScreenHeight() const { return _screenHeight; }
  // A fan around points[0] of a shape that every ray from points[0] meets once.
  void AddFan(SDL_Texture* texture, const Vector2* points, const Vector2* uvs, int count, SDL_Color color);

  // Draws everything collected and empties the batch.
  void Flush(SDL_Renderer* renderer);

  // Off: segments are drawn strictly in order (the reference for tests and
  // benchmarks).
  void SetReordering(bool on) { _reorder = on; }

  // What the last flush did, for benchmarks and tests.
  int LastDrawCalls() const { return _lastDrawCalls; }
  // While set, every triangle drawn is also appended there, three vertices
  // each (benchmarks draw the same frame again as their reference).
  void SetCapture(std::vector<SDL_Vertex>* capture) { _capture = capture; }
  int LastTriangles() const { return _lastTriangles; }

  static SDL_Color ToSDL(const Color& c);

 private:
  struct Segment {
    SDL_Texture* texture;
    int firstIndex;
    int indexCount;
    Vector2 min, max;  // SDL pixels
    // Triangles written whole: vertexCount vertices of _triangles from
    // firstIndex on (indexCount 0).
    bool whole = false;
    int vertexCount = 0;
  };
  Segment& Open(SDL_Texture* texture);
  void Grow(Segment& s, const SDL_FPoint& p);
  SDL_Vertex Vertex(const Vector2& p, const Vector2& uv, SDL_Color c) const;
  // Cuts the triangles of _sorted (one call's) to the target, adding the
  // corners made by the cuts to _vertices.
  void CutToTarget();
  // For a segment of whole triangles: false when all of them lie on the
  // target; otherwise true, with what is left of them in _cutWhole.
  bool CutWholeToTarget(const SDL_Vertex* vertices, int count);

  std::vector<SDL_Vertex> _vertices;
  std::vector<int> _indices;
  // Triangles written whole, grown without clearing (thousands of quads a frame).
  std::unique_ptr<SDL_Vertex[]> _triangles;
  int _trianglesUsed = 0;
  int _trianglesCapacity = 0;
  SDL_Texture* _trianglesTexture = nullptr;
  std::vector<Segment> _segments;
  // Scratch of the flush.
  std::vector<DrawOrder::Segment> _bounds;
  DrawOrder _drawOrder;
  std::vector<int> _order, _sorted, _cutIndices;
  std::vector<SDL_Vertex> _cutWhole;
  std::vector<SDL_Vertex>* _capture = nullptr;
  float _screenWidth = 0;
  float _screenHeight = 0;
  bool _newElement = true;
  bool _reorder = true;
  int _lastDrawCalls = 0;
  int _lastTriangles = 0;
};

}  // namespace engine
