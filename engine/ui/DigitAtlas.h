#pragma once
// The glyphs a number is written with ("0"-"9", "-", "+", ".", ","), of one
// font at one pixel size, rendered once in white into one texture and
// tinted per vertex, so any number in any colour is a few quads of that one
// texture. A run of glyphs is laid out as SDL_ttf lays out the same string
// (advances and kerning in pixels), so a number looks as the label of its
// text would. The atlas keeps its pixels (ARGB, one row of cells), from
// which whole number images are composed (NumberImageCache).

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/Math.h"

namespace engine {

class DigitAtlas {
 public:
  static constexpr std::string_view kGlyphs = "0123456789-+.,";

  struct Glyph {
    int width = 0;      // pixels of its cell (0: not in the atlas)
    int advance = 0;    // pen movement after it
    int left = 0;       // where the cell starts from the pen (negative: an overhang)
    Vector2 uvMin{0};   // texture coordinates of the cell's top-left
    Vector2 uvMax{0};   // and bottom-right corners
  };

  DigitAtlas() = default;
  ~DigitAtlas();
  DigitAtlas(const DigitAtlas&) = delete;
  DigitAtlas& operator=(const DigitAtlas&) = delete;

  // Renders the glyphs of the font into a texture of the renderer; false
  // (and an empty atlas) when SDL cannot.
  bool Build(TTF_Font* font, SDL_Renderer* renderer);

  SDL_Texture* Texture() const { return _texture; }
  int Height() const { return _height; }  // pixels of every cell (the font's height)
  // The texture's pixels, PageWidth() x Height(), ARGB8888 rows top down;
  // a cell's left column is uvMin.x * PageWidth().
  const std::vector<uint32_t>& Pixels() const { return _pixels; }
  int PageWidth() const { return _pageWidth; }
  // The glyph of a character, or null when the atlas lacks it.
  const Glyph* Find(char c) const {
    const int i = Index(c);
    return i < 0 || _glyphs[i].width == 0 ? nullptr : &_glyphs[i];
  }
  // Pixels between the pen positions of a and b beyond a's advance.
  int Kerning(char a, char b) const {
    const int i = Index(a), j = Index(b);
    return i < 0 || j < 0 ? 0 : _kerning[i][j];
  }
  // Writes the pen position of each character of text (pixels from the
  // run's left edge) and returns the run's width; -1 when a character is
  // not in the atlas. At most kMaxRun characters.
  static constexpr int kMaxRun = 16;
  int Layout(std::string_view text, int* pen) const;

  // The place of a character among kGlyphs, or -1: a text turned into
  // places once is laid out without searching (see LayoutPlaces).
  static int Index(char c) {
    const size_t i = kGlyphs.find(c);
    return i == std::string_view::npos ? -1 : static_cast<int>(i);
  }
  static constexpr uint8_t kNoPlace = 0xff;
  // Layout of a text given as places (kNoPlace: a character not among
  // kGlyphs); the same pens and width.
  int LayoutPlaces(const uint8_t* places, int count, int* pen) const;
  // The glyph at a place (width 0: not in the atlas).
  const Glyph& At(int place) const { return _glyphs[static_cast<size_t>(place)]; }

 private:
  SDL_Texture* _texture = nullptr;
  int _height = 0;
  int _pageWidth = 0;
  std::vector<uint32_t> _pixels;
  std::array<Glyph, kGlyphs.size()> _glyphs{};
  std::array<std::array<int, kGlyphs.size()>, kGlyphs.size()> _kerning{};
};

}  // namespace engine
