#pragma once
// Lines of a text laid out for one font at one pixel size: paragraphs split
// at '\n', wrapped at spaces to a width in pixels (a word wider than the
// width is broken between characters), each line measured. It renders the
// lines into one white surface with alpha, each line aligned left, centred
// or right within the widest; the interface tints it when drawing.

#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

namespace engine {

class TextLayout {
 public:
  enum class Align { Left, Center, Right };

  // wrapWidth <= 0: no wrapping. lineSpacing multiplies the font's line skip.
  static TextLayout Build(TTF_Font* font, std::string_view text, float wrapWidth, float lineSpacing);

  const std::vector<std::string>& Lines() const { return _lines; }
  int Width() const { return _width; }
  int Height() const { return _height; }
  // True when no word had to be broken to meet the wrap width.
  bool WordsFit() const { return _wordsFit; }

  // A new ARGB surface holding the lines in white (caller frees it); null
  // for an empty text or when SDL_ttf fails (reported).
  SDL_Surface* Render(TTF_Font* font, Align align) const;

 private:
  void AddParagraph(TTF_Font* font, std::string_view paragraph, float wrapWidth);
  static int Measure(TTF_Font* font, std::string_view text);

  std::vector<std::string> _lines;
  std::vector<int> _lineWidths;
  int _width = 0;
  int _height = 0;
  int _lineStep = 0;
  bool _wordsFit = true;
};

}  // namespace engine
