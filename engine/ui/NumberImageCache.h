#pragma once
// Whole pictures of the texts a floating-numbers layer shows, composed once
// on the CPU from a digit atlas's pixels into one texture, so that a shown
// number (its shadow with it) is one quad instead of a quad per glyph and
// label. An image holds a text's run of glyphs once per layer, back to
// front, each layer either white (the vertex colour tints it) or black (it
// stays black under any tint), composed with the "over" operator and kept
// unpremultiplied: drawn opaque with blending it makes the picture of
// drawing the layers' glyphs one by one (within a colour level).
//
// The texture also holds a copy of the atlas's cells along its top, so a
// number without an image (no room this frame) is drawn glyph by glyph from
// the same texture, in its place among the others. Images sit on shelves
// of one height; when every shelf is full, the shelf used longest ago is
// emptied, never one used in the current frame (its images are already in
// the frame's vertices).

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/core/Math.h"

namespace engine {

class DigitAtlas;

class NumberImageCache {
 public:
  static constexpr int kMaxLayers = 2;
  static constexpr int kMaxText = 15;  // glyphs a key holds

  // What an image shows.
  struct Key {
    uint64_t text = 0;  // places among the atlas glyphs, 4 bits each from the low end; length in the top 4
    uint8_t layers = 1;
    uint8_t black = 0;  // bit k: layer k is black, else white
    int16_t dx = 0;     // layer 1's run from layer 0's, texture pixels (y down)
    int16_t dy = 0;
    bool operator==(const Key&) const = default;
  };
  // A text's places packed for a key; false when it does not fit one.
  static bool PackText(const uint8_t* places, int count, uint64_t& text);

  struct Image {
    Key key;
    int x = 0, y = 0, width = 0, height = 0;  // texture pixels
    Vector2 uvMin{0}, uvMax{0};               // top-left and bottom-right corners
    int originX = 0, originY = 0;             // where layer 0's run starts (pen 0, top), image pixels
    // Two glyphs of the run overlap where both have ink: drawn at an alpha
    // below 1, the image is fainter there than the glyphs drawn one by one.
    bool inkOverlaps = false;
    int shelf = -1;  // -1: free slot
  };

  NumberImageCache() = default;
  ~NumberImageCache();
  NumberImageCache(const NumberImageCache&) = delete;
  NumberImageCache& operator=(const NumberImageCache&) = delete;

  // Makes the texture (width x height pixels at least, more when the atlas
  // needs it) for the atlas, which must outlive the cache; false when SDL
  // cannot.
  bool Build(const DigitAtlas& atlas, SDL_Renderer* renderer, int width = 1024, int height = 1024);
  SDL_Texture* Texture() const { return _texture; }

  // Texture coordinates of the copy of an atlas glyph (a place of it).
  Vector2 GlyphUvMin(int place) const { return _glyphUv[static_cast<size_t>(place)][0]; }
  Vector2 GlyphUvMax(int place) const { return _glyphUv[static_cast<size_t>(place)][1]; }

  // The index of the image of key, composed now when missing, marked as
  // used in frame; -1 when the text is not laid out by the atlas, the
  // image is larger than a shelf, or there is no room this frame.
  int Find(const Key& key, int64_t frame);
  // Cheap re-use of an index found before: true (and marked used) when it
  // still holds the image of key.
  bool Holds(int index, const Key& key, int64_t frame) {
    if (index < 0 || static_cast<size_t>(index) >= _images.size()) return false;
    Image& image = _images[static_cast<size_t>(index)];
    if (image.shelf < 0 || !(image.key == key)) return false;
    _shelves[static_cast<size_t>(image.shelf)].lastUsed = frame;
    return true;
  }
  const Image& At(int index) const { return _images[static_cast<size_t>(index)]; }

  // For tests and benchmarks.
  int Size() const { return static_cast<int>(_byKey.size()); }
  uint64_t Composed() const { return _composed; }
  uint64_t Evicted() const { return _evicted; }

 private:
  struct KeyHash {
    size_t operator()(const Key& k) const {
      uint64_t h = k.text * 0x9e3779b97f4a7c15ull;
      h ^= (static_cast<uint64_t>(k.layers) | static_cast<uint64_t>(k.black) << 8 |
            static_cast<uint64_t>(static_cast<uint16_t>(k.dx)) << 16 |
            static_cast<uint64_t>(static_cast<uint16_t>(k.dy)) << 32) *
           0xc2b2ae3d27d4eb4full;
      return static_cast<size_t>(h ^ (h >> 29));
    }
  };
  struct Shelf {
    int y = 0;
    int nextX = 0;
    int64_t lastUsed = -1;
    std::vector<int> images;
  };
  // A place for an image of w x h pixels (gutters added here); -1: none.
  int Allocate(int w, int h, int64_t frame, int& x, int& y);
  void Empty(int shelf);
  // The places of a key's text and their pens; 0 when the atlas does not lay it out.
  int Unpack(const Key& key, uint8_t* places, int* pen) const;
  // The image's size and origin; false when it is larger than a shelf.
  bool Measure(const Key& key, Image& image) const;
  void Compose(Image& image);

  const DigitAtlas* _atlas = nullptr;
  SDL_Texture* _texture = nullptr;
  int _width = 0, _height = 0;
  int _shelfHeight = 0;
  int _firstShelfY = 0;
  std::vector<Shelf> _shelves;
  std::vector<Image> _images;
  std::vector<int> _freeImages;
  std::unordered_map<Key, int, KeyHash> _byKey;
  std::vector<std::array<Vector2, 2>> _glyphUv;
  std::vector<float> _coverage, _white;  // scratch of a composition
  std::vector<uint32_t> _upload;
  uint64_t _composed = 0;
  uint64_t _evicted = 0;
};

}  // namespace engine
