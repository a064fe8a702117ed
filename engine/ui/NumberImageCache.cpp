/*
 * Composes short digit texts into grey images and keeps them in one texture, so a repeated text
 * costs only a map lookup. Build lays out that texture, with the atlas's cells along the top and
 * shelves of equal height below, and must succeed before Find can return an image. On a miss, Find
 * runs Measure, Allocate, Compose and the upload in that order; sizes and positions travel in the
 * Image, pixels in the scratch buffers. When no shelf has room, the one unused for longest is
 * emptied and its image indexes are reused.
 */
#include "engine/ui/NumberImageCache.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/DigitAtlas.h"

namespace engine {

namespace {
// Transparent pixels around every image and below every shelf, so that a
// sample at an image's edge never reaches a neighbour.
constexpr int kGutter = 2;
// Transparent white, as the atlas: the colour of an edge is kept.
constexpr uint32_t kClear = 0x00ffffffu;

// Rounded, because the fraction times the width can land just below the whole pixel and truncation
// would then read one column too far left.
int CellX(const DigitAtlas& atlas, const DigitAtlas::Glyph& g) {
  return static_cast<int>(std::lround(g.uvMin.x * static_cast<float>(atlas.PageWidth())));
}
}  // namespace

NumberImageCache::~NumberImageCache() {
  if (_texture) SDL_DestroyTexture(_texture);
}

// Packs the count into the top four bits and each place into four bits from the bottom up: places
// 1, 2, 3 give 0x3000000000000321. A place of 16 or more would spill into its neighbour, so it is
// refused, and text is written only on success.
bool NumberImageCache::PackText(const uint8_t* places, int count, uint64_t& text) {
  if (count < 1 || count > kMaxText) return false;
  uint64_t packed = static_cast<uint64_t>(count) << 60;
  for (int i = 0; i < count; ++i) {
    if (places[i] >= 16) return false;
    packed |= static_cast<uint64_t>(places[i]) << (4 * i);
  }
  text = packed;
  return true;
}

// Starts afresh: every earlier image and index is dropped, even if the build then fails. Only the
// atlas's address is kept, so the atlas must outlive the use of this cache.
bool NumberImageCache::Build(const DigitAtlas& atlas, SDL_Renderer* renderer, int width, int height) {
  if (_texture) SDL_DestroyTexture(_texture);
  _texture = nullptr;
  _atlas = &atlas;
  _shelves.clear();
  _images.clear();
  _freeImages.clear();
  _byKey.clear();
  _glyphUv.clear();
  const int cell = atlas.Height();
  if (!renderer || !atlas.Texture() || cell <= 0 || atlas.Pixels().empty()) return false;
  // Room for the layers' offsets (a few pixels) within a shelf.
  _shelfHeight = cell + std::max(4, cell / 4) + kGutter;
  // For a cell height of 40 a shelf is 40 + 10 + 2 = 52 high, the first starts at 42, and the
  // texture is at least 42 + 4 x 52 = 250 high.
  _firstShelfY = cell + kGutter;
  _width = std::max(width, atlas.PageWidth());
  _height = std::max(height, _firstShelfY + 4 * _shelfHeight);
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0 && info.max_texture_height > 0) {
    // The renderer's limit may cut the height to fewer than four shelves, but the full width and
    // one shelf must fit.
    if (_width > info.max_texture_width || _firstShelfY + _shelfHeight > info.max_texture_height) return false;
    _height = std::min(_height, info.max_texture_height);
  }
  _texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, _width, _height);
  if (!_texture) {
    Log::Error(std::string("number images: cannot make their texture: ") + SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_BLEND);
  SDL_ScaleMode mode = SDL_ScaleModeNearest;
  if (SDL_GetTextureScaleMode(atlas.Texture(), &mode) == 0) SDL_SetTextureScaleMode(_texture, mode);
  // Cleared whole, with the atlas's cells copied along the top.
  std::vector<uint32_t> pixels(static_cast<size_t>(_width) * static_cast<size_t>(_height), kClear);
  // Copied row by row, since this texture may be wider than the atlas page.
  for (int y = 0; y < cell; ++y) {
    std::copy_n(atlas.Pixels().begin() + static_cast<ptrdiff_t>(y) * atlas.PageWidth(), atlas.PageWidth(),
                pixels.begin() + static_cast<ptrdiff_t>(y) * _width);
  }
  if (SDL_UpdateTexture(_texture, nullptr, pixels.data(), _width * 4) != 0) {
    Log::Error(std::string("number images: cannot fill their texture: ") + SDL_GetError());
    SDL_DestroyTexture(_texture);
    _texture = nullptr;
    return false;
  }
  const float w = static_cast<float>(_width), h = static_cast<float>(_height);
  // The cells kept their pixel positions, but the texture size differs, so the coordinates are
  // turned back into pixels and divided by the new size.
  for (size_t p = 0; p < DigitAtlas::kGlyphs.size(); ++p) {
    const DigitAtlas::Glyph& g = atlas.At(static_cast<int>(p));
    const float x = static_cast<float>(CellX(atlas, g));
    const float bottom = g.uvMax.y * static_cast<float>(cell);
    _glyphUv.push_back({Vector2(x / w, 0.0f), Vector2((x + static_cast<float>(g.width)) / w, bottom / h)});
  }
  Log::Info("texture: number images " + std::to_string(_width) + "x" + std::to_string(_height));
  return true;
}

// Returns an index into the images, or -1 when the text cannot be laid out, is too large or finds
// no room. An index can later name another image, so callers should look the key up again each
// frame.
int NumberImageCache::Find(const Key& key, int64_t frame) {
  if (!_texture) return -1;
  if (auto it = _byKey.find(key); it != _byKey.end()) {
    // A hit stamps the whole shelf, which protects all its images from being emptied during this
    // frame.
    _shelves[static_cast<size_t>(_images[static_cast<size_t>(it->second)].shelf)].lastUsed = frame;
    return it->second;
  }
  Image image;
  image.key = key;
  // Measured first: a text that finds no room this frame costs no composing.
  if (!Measure(key, image)) return -1;
  const int shelf = Allocate(image.width, image.height, frame, image.x, image.y);
  if (shelf < 0) return -1;
  Compose(image);
  // The image with its gutters, over whatever an emptied shelf left there.
  const int x0 = std::max(0, image.x - kGutter), x1 = std::min(_width, image.x + image.width + kGutter);
  // The upload spans the shelf's full height, so remains of a taller former image below this one
  // are cleared too.
  const int y0 = image.y, y1 = std::min(_height, image.y + _shelfHeight);
  const int uw = x1 - x0;
  std::vector<uint32_t>& up = _upload;
  up.assign(static_cast<size_t>(uw) * static_cast<size_t>(y1 - y0), kClear);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x);
      const float a = _coverage[i];
      const int alpha = static_cast<int>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
      // Skipping these pixels leaves them transparent white and also keeps the division below away
      // from zero.
      if (alpha == 0) continue;
      // The white amount is premultiplied, while the blend mode expects plain colour, so it is
      // divided by the coverage. Coverage 0.5 with white 0.25 gives grey 128 and alpha 128, the
      // pixel 0x80808080.
      const int grey = static_cast<int>(std::lround(std::clamp(_white[i] / a, 0.0f, 1.0f) * 255.0f));
      up[static_cast<size_t>(y) * static_cast<size_t>(uw) + static_cast<size_t>(x + image.x - x0)] =
          static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(grey) * 0x010101u;
    }
  }
  const SDL_Rect rect{x0, y0, uw, y1 - y0};
  if (SDL_UpdateTexture(_texture, &rect, up.data(), uw * 4) != 0) {
    Log::Error(std::string("number images: cannot update their texture: ") + SDL_GetError());
    return -1;
  }
  const float w = static_cast<float>(_width), h = static_cast<float>(_height);
  image.uvMin = Vector2(static_cast<float>(image.x) / w, static_cast<float>(image.y) / h);
  image.uvMax = Vector2(static_cast<float>(image.x + image.width) / w, static_cast<float>(image.y + image.height) / h);
  image.shelf = shelf;
  int index;
  // Slots of emptied images are reused first, so the list does not grow with every replacement.
  if (!_freeImages.empty()) {
    index = _freeImages.back();
    _freeImages.pop_back();
    _images[static_cast<size_t>(index)] = image;
  } else {
    index = static_cast<int>(_images.size());
    _images.push_back(image);
  }
  _shelves[static_cast<size_t>(shelf)].images.push_back(index);
  _byKey.emplace(key, index);
  ++_composed;
  return index;
}

// Reverses PackText and asks the atlas for the pen positions; 0 means that there is nothing to
// draw.
int NumberImageCache::Unpack(const Key& key, uint8_t* places, int* pen) const {
  const int count = static_cast<int>(key.text >> 60);
  for (int i = 0; i < count; ++i) places[i] = static_cast<uint8_t>((key.text >> (4 * i)) & 0xf);
  if (count < 1 || _atlas->LayoutPlaces(places, count, pen) <= 0) return 0;
  return count;
}

bool NumberImageCache::Measure(const Key& key, Image& image) const {
  uint8_t places[kMaxText];
  int pen[DigitAtlas::kMaxRun];
  const int count = Unpack(key, places, pen);
  if (count == 0) return false;
  int lo = 0, hi = 0;
  // Both bounds start at 0, so a pen position left of the origin widens the image instead of
  // falling outside it.
  for (int i = 0; i < count; ++i) {
    lo = std::min(lo, pen[i]);
    hi = std::max(hi, pen[i] + _atlas->At(places[i]).width);
  }
  const int layers = std::clamp<int>(key.layers, 1, kMaxLayers);
  const int dx = layers > 1 ? key.dx : 0, dy = layers > 1 ? key.dy : 0;
  // Layer 0's run starts at the origin, layer 1's (dx, dy) from it.
  image.originX = -lo + std::max(0, -dx);
  // A negative offset moves layer 0 inwards to make room. With lo 0, hi 30, cell height 20, dx -2
  // and dy 3, the origin is (2, 0) and the image 32 x 23.
  image.originY = std::max(0, -dy);
  image.width = std::max(image.originX, image.originX + dx) + hi;
  image.height = std::max(image.originY, image.originY + dy) + _atlas->Height();
  return image.width + 2 * kGutter <= _width && image.height + kGutter <= _shelfHeight;
}

void NumberImageCache::Compose(Image& image) {
  // input: the image's key and size, the atlas's pixels
  // output: the image's coverage and white amount (premultiplied) in
  //         _coverage and _white, row by row; whether its glyphs overlap
  const Key& key = image.key;
  const DigitAtlas& atlas = *_atlas;
  uint8_t places[kMaxText];
  int pen[DigitAtlas::kMaxRun];
  const int count = Unpack(key, places, pen);
  // The layer count and offsets must be derived exactly as in Measure, because the buffers have
  // the size it computed and the writes below are not checked against it.
  const int layers = std::clamp<int>(key.layers, 1, kMaxLayers);
  const int ox[kMaxLayers] = {image.originX, image.originX + (layers > 1 ? key.dx : 0)};
  const int oy[kMaxLayers] = {image.originY, image.originY + (layers > 1 ? key.dy : 0)};
  const int cell = atlas.Height();
  const size_t size = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
  _coverage.assign(size, 0.0f);
  _white.assign(size, 0.0f);
  image.inkOverlaps = false;
  const uint32_t* src = atlas.Pixels().data();
  const int pitch = atlas.PageWidth();
  for (int k = 0; k < layers; ++k) {
    // Bit k of the mask makes layer k black. Layers are drawn in order, so layer 1 covers layer 0.
    const float white = (key.black >> k) & 1 ? 0.0f : 1.0f;
    for (int i = 0; i < count; ++i) {
      const DigitAtlas::Glyph& g = atlas.At(places[i]);
      const int sx = CellX(atlas, g);
      for (int y = 0; y < cell; ++y) {
        const size_t row = static_cast<size_t>(oy[k] + y) * static_cast<size_t>(image.width);
        for (int x = 0; x < g.width; ++x) {
          const float a = static_cast<float>(src[static_cast<size_t>(y) * static_cast<size_t>(pitch) +
                                                 static_cast<size_t>(sx + x)] >> 24) / 255.0f;
          if (a == 0.0f) continue;
          const size_t at = row + static_cast<size_t>(ox[k] + pen[i] + x);
          // Noted only for a single layer; with two layers the flag stays false.
          if (layers == 1 && _coverage[at] > 0.0f) image.inkOverlaps = true;
          // This glyph over what lies under it.
          _coverage[at] = a + _coverage[at] * (1.0f - a);
          _white[at] = a * white + _white[at] * (1.0f - a);
        }
      }
    }
  }
}

int NumberImageCache::Allocate(int w, int h, int64_t frame, int& x, int& y) {
  if (h + kGutter > _shelfHeight || w + 2 * kGutter > _width) return -1;
  // Counts a gutter on both sides. At a texture width of 256, images 100 wide start at 2 and 104;
  // a third would need 308 and goes to another shelf.
  auto fits = [&](const Shelf& s) { return s.nextX + kGutter + w + kGutter <= _width; };
  int chosen = -1;
  for (size_t i = 0; i < _shelves.size() && chosen < 0; ++i) {
    if (fits(_shelves[i])) chosen = static_cast<int>(i);
  }
  if (chosen < 0) {
    // A new shelf is opened only when no existing one has room, and one is emptied only when the
    // texture is full.
    const int top = _firstShelfY + static_cast<int>(_shelves.size()) * _shelfHeight;
    if (top + _shelfHeight <= _height) {
      Shelf s;
      s.y = top;
      _shelves.push_back(s);
      chosen = static_cast<int>(_shelves.size()) - 1;
    }
  }
  if (chosen < 0) {
    // The shelf used longest ago, unless the frame being drawn uses it.
    int64_t oldest = frame;
    for (size_t i = 0; i < _shelves.size(); ++i) {
      // Strictly older than this frame: a shelf already stamped with it may hold images waiting to
      // be drawn. If all are in use, the text gets no image this frame.
      if (_shelves[i].lastUsed < oldest) {
        oldest = _shelves[i].lastUsed;
        chosen = static_cast<int>(i);
      }
    }
    if (chosen < 0) return -1;
    Empty(chosen);
  }
  // Taken only now, since adding a shelf above may move the vector's elements.
  Shelf& s = _shelves[static_cast<size_t>(chosen)];
  x = s.nextX + kGutter;
  y = s.y;
  // Only the left gutter is added; the next image's own left gutter separates the two.
  s.nextX += kGutter + w;
  s.lastUsed = frame;
  return chosen;
}

// Forgets a shelf's images and frees their indexes. The old pixels stay in the texture until later
// uploads cover them.
void NumberImageCache::Empty(int shelf) {
  Shelf& s = _shelves[static_cast<size_t>(shelf)];
  for (int index : s.images) {
    Image& image = _images[static_cast<size_t>(index)];
    _byKey.erase(image.key);
    image.shelf = -1;
    _freeImages.push_back(index);
    ++_evicted;
  }
  s.images.clear();
  s.nextX = 0;
}

}  // namespace engine
