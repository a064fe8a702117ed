/*
 * Renders a fixed set of glyphs into one row of cells and lays out runs of them from stored
 * metrics. Build fills the texture, its pixel copy, the glyph metrics and the kerning table;
 * Layout turns characters into places and passes them to LayoutPlaces, which reads only those
 * tables and needs no font. A glyph width of 0 marks a missing glyph throughout.
 */
#include "engine/ui/DigitAtlas.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Transparent columns between cells, so that filtering at a cell's edge
// never reaches into its neighbour.
constexpr int kGutter = 2;
}  // namespace

DigitAtlas::~DigitAtlas() {
  if (_texture) SDL_DestroyTexture(_texture);
}

bool DigitAtlas::Build(TTF_Font* font, SDL_Renderer* renderer) {
  if (_texture) SDL_DestroyTexture(_texture);
  _texture = nullptr;
  _glyphs = {};
  _kerning = {};
  _height = 0;
  _pageWidth = 0;
  _pixels.clear();
  if (!font || !renderer) return false;
  const SDL_Color white{255, 255, 255, 255};
  std::array<SDL_Surface*, kGlyphs.size()> cells{};
  // The page starts with one gutter and each cell adds its width and another: cells of 10 and 12
  // pixels make 2 + 12 + 14 = 28.
  int width = kGutter;
  for (size_t i = 0; i < kGlyphs.size(); ++i) {
    const Uint32 ch = static_cast<unsigned char>(kGlyphs[i]);
    // A glyph the font lacks keeps width 0, so only runs that contain it fail to lay out.
    if (!TTF_GlyphIsProvided32(font, ch)) continue;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, ch, &minx, &maxx, &miny, &maxy, &advance) != 0) continue;
    // The glyph alone, rendered as the one-character string would be.
    const char text[2] = {kGlyphs[i], 0};
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text, white);
    if (!s) continue;
    cells[i] = s;
    _glyphs[i].width = s->w;
    _glyphs[i].advance = advance;
    // Only an overhang to the left of the pen shifts the cell; a positive minx leaves it at the
    // pen.
    _glyphs[i].left = std::min(0, minx);
    _height = std::max(_height, s->h);
    width += s->w + kGutter;
  }
  for (size_t i = 0; i < kGlyphs.size(); ++i) {
    for (size_t j = 0; j < kGlyphs.size(); ++j) {
      // The first index is the left glyph of a pair and the second the right one, as LayoutPlaces
      // reads them.
      _kerning[i][j] = TTF_GetFontKerningSizeGlyphs32(font, static_cast<unsigned char>(kGlyphs[i]),
                                                       static_cast<unsigned char>(kGlyphs[j]));
    }
  }
  bool ok = _height > 0;
  SDL_Surface* page = ok ? SDL_CreateRGBSurfaceWithFormat(0, width, _height, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
  if (page) {
    // Transparent white, as the text pages: a filtered edge keeps its colour.
    SDL_FillRect(page, nullptr, SDL_MapRGBA(page->format, 255, 255, 255, 0));
    int x = kGutter;
    for (size_t i = 0; i < kGlyphs.size(); ++i) {
      SDL_Surface* s = cells[i];
      if (!s) continue;
      // With blending off, the blit copies the glyph's colour and alpha unchanged.
      SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
      SDL_Rect dst{x, 0, s->w, s->h};
      SDL_BlitSurface(s, nullptr, page, &dst);
      Glyph& g = _glyphs[i];
      g.uvMin = Vector2(static_cast<float>(x) / width, 0.0f);
      g.uvMax = Vector2(static_cast<float>(x + s->w) / width, static_cast<float>(s->h) / _height);
      x += s->w + kGutter;
    }
    _texture = SDL_CreateTextureFromSurface(renderer, page);
    if (_texture) {
      SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_BLEND);
      _pageWidth = width;
      _pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(_height));
      for (int y = 0; y < _height; ++y) {
        // Surface rows may be padded, so the source steps by pitch in bytes while the copy is
        // packed tightly at width pixels a row.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(page->pixels) + y * page->pitch);
        std::copy_n(row, width, _pixels.begin() + static_cast<ptrdiff_t>(y) * width);
      }
    }
    SDL_FreeSurface(page);
  }
  // The cell surfaces are freed whether or not the texture was made.
  for (SDL_Surface* s : cells) {
    if (s) SDL_FreeSurface(s);
  }
  if (!_texture) {
    if (ok) Log::Error(std::string("digit atlas: cannot make its texture: ") + SDL_GetError());
    _glyphs = {};
    _pixels.clear();
    _pageWidth = 0;
    return false;
  }
  Log::Info("texture: digit atlas " + std::to_string(width) + "x" + std::to_string(_height));
  return true;
}

int DigitAtlas::Layout(std::string_view text, int* pen) const {
  if (text.size() > static_cast<size_t>(kMaxRun)) return -1;
  uint8_t places[kMaxRun];
  for (size_t k = 0; k < text.size(); ++k) {
    const int i = Index(text[k]);
    // kNoPlace lies beyond the glyph table, so LayoutPlaces rejects it and the whole run returns
    // -1.
    places[k] = i < 0 ? kNoPlace : static_cast<uint8_t>(i);
  }
  return LayoutPlaces(places, static_cast<int>(text.size()), pen);
}

int DigitAtlas::LayoutPlaces(const uint8_t* places, int count, int* pen) const {
  if (count > kMaxRun) return -1;
  int x = 0, width = 0;
  for (int k = 0; k < count; ++k) {
    const uint8_t i = places[k];
    // Pens before the failing glyph are already written, so a caller must disregard them on -1.
    if (i >= _glyphs.size() || _glyphs[i].width == 0) return -1;
    const Glyph& g = _glyphs[i];
    if (k > 0) x += _kerning[places[k - 1]][i];
    pen[k] = x + g.left;
    // The width covers a cell that reaches past its advance. Two glyphs 10 wide with advance 10,
    // left 0 and kerning -1 get pens 0 and 9 and a width of 19.
    width = std::max({width, x + g.advance, pen[k] + g.width});
    x += g.advance;
  }
  return width;
}

}  // namespace engine
