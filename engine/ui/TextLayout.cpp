#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Length in bytes of the UTF-8 sequence that starts with byte c.
size_t Utf8Length(unsigned char c) {
  if (c < 0x80) return 1;
  if ((c >> 5) == 0x6) return 2;
  if ((c >> 4) == 0xE) return 3;
  if ((c >> 3) == 0x1E) return 4;
  return 1;  // a stray continuation byte counts on its own
}
}  // namespace

int TextLayout::Measure(TTF_Font* font, std::string_view text) {
  if (text.empty()) return 0;
  int w = 0, h = 0;
  const std::string s(text);
  if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

void TextLayout::AddParagraph(TTF_Font* font, std::string_view paragraph, float wrapWidth) {
  if (wrapWidth <= 0 || Measure(font, paragraph) <= wrapWidth) {
    _lines.emplace_back(paragraph);
    return;
  }
  std::string line;
  size_t i = 0;
  while (i < paragraph.size()) {
    // The next word with the spaces before it.
    size_t start = i;
    while (i < paragraph.size() && paragraph[i] == ' ') ++i;
    while (i < paragraph.size() && paragraph[i] != ' ') ++i;
    std::string_view piece = paragraph.substr(start, i - start);
    std::string candidate = line + std::string(piece);
    if (Measure(font, candidate) <= wrapWidth) {
      line = std::move(candidate);
      continue;
    }
    // Starts a new line with the word, without its leading spaces.
    size_t firstChar = piece.find_first_not_of(' ');
    std::string_view word = firstChar == std::string_view::npos ? std::string_view() : piece.substr(firstChar);
    if (!line.empty()) _lines.push_back(line);
    line.clear();
    while (!word.empty() && Measure(font, word) > wrapWidth) {
      // Breaks an over-long word at the last character that still fits
      // (at least one character, so the loop always advances).
      _wordsFit = false;
      size_t cut = Utf8Length(static_cast<unsigned char>(word[0]));
      for (size_t next = cut; next < word.size();) {
        next += Utf8Length(static_cast<unsigned char>(word[next]));
        if (Measure(font, word.substr(0, std::min(next, word.size()))) > wrapWidth) break;
        cut = std::min(next, word.size());
      }
      _lines.emplace_back(word.substr(0, cut));
      word = word.substr(cut);
    }
    line = std::string(word);
  }
  if (!line.empty() || _lines.empty()) _lines.push_back(line);
}

TextLayout TextLayout::Build(TTF_Font* font, std::string_view text, float wrapWidth, float lineSpacing) {
  TextLayout out;
  if (!font) return out;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    out.AddParagraph(font, text.substr(start, end == std::string_view::npos ? end : end - start), wrapWidth);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  for (const std::string& l : out._lines) {
    // Trailing spaces do not count towards the width (they would pull
    // right-aligned lines off the edge).
    const size_t last = l.find_last_not_of(' ');
    const int w = last == std::string::npos ? 0 : Measure(font, std::string_view(l).substr(0, last + 1));
    out._lineWidths.push_back(w);
    out._width = std::max(out._width, w);
  }
  out._lineStep = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(font) * lineSpacing)));
  out._height = static_cast<int>(out._lines.size() - 1) * out._lineStep + TTF_FontHeight(font);
  return out;
}

SDL_Surface* TextLayout::Render(TTF_Font* font, Align align) const {
  if (!font || _width <= 0 || _height <= 0) return nullptr;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) {
    Log::Error(std::string("text: cannot make a surface: ") + SDL_GetError());
    return nullptr;
  }
  SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
  const SDL_Color white{255, 255, 255, 255};
  for (size_t i = 0; i < _lines.size(); ++i) {
    if (_lineWidths[i] == 0) continue;
    SDL_Surface* line = TTF_RenderUTF8_Blended(font, _lines[i].c_str(), white);
    if (!line) {
      Log::Error(std::string("text: cannot render a line: ") + TTF_GetError());
      continue;
    }
    // Lines are copied, not blended: the target is transparent white, and
    // a blend would darken the glyphs' soft edges.
    SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
    int x = 0;
    if (align == Align::Center) x = (_width - _lineWidths[i]) / 2;
    if (align == Align::Right) x = _width - _lineWidths[i];
    SDL_Rect dst{x, static_cast<int>(i) * _lineStep, line->w, line->h};
    SDL_BlitSurface(line, nullptr, out, &dst);
    SDL_FreeSurface(line);
  }
  return out;
}

}  // namespace engine
