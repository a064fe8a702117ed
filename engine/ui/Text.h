#pragma once
// A label drawn with SDL_ttf: a UTF-8 string in a font (content path,
// "fonts/body.ttf" by default) at a size in canvas units, tinted by its
// colour (alpha included), aligned inside its rectangle, wrapped at spaces
// to the rectangle's width unless wrapping is off, and with best fit shrunk
// or grown (between minSize and maxSize) to the largest size that fits the
// rectangle. Glyphs are rendered at the canvas's pixel scale so they stay
// sharp on every screen; the rendered texture is kept in the shared text
// cache and only made again when what it shows changes.

#include <string>

#include "engine/core/Archive.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

struct TextTexture;

class Text : public Graphic {
 public:
  void Fields(Archive& a) override;

  const std::string& GetText() const { return _text; }
  void SetText(const std::string& text) { _text = text; }
  const std::string& GetFont() const { return _font; }
  void SetFont(const std::string& path) { _font = path; }
  int GetFontSize() const { return _fontSize; }
  void SetFontSize(int size) { _fontSize = size < 1 ? 1 : size; }
  TextAnchor GetAlignment() const { return _alignment; }
  void SetAlignment(TextAnchor a) { _alignment = a; }
  bool GetWrap() const { return _wrap; }
  void SetWrap(bool on) { _wrap = on; }
  bool GetBestFit() const { return _bestFit; }
  void SetBestFit(bool on) { _bestFit = on; }
  int GetMinSize() const { return _minSize; }
  int GetMaxSize() const { return _maxSize; }
  void SetBestFitRange(int minSize, int maxSize);
  float GetLineSpacing() const { return _lineSpacing; }
  void SetLineSpacing(float s) { _lineSpacing = s; }

  // The size in canvas units chosen at the last draw (best fit's result).
  int GetDrawnFontSize() const { return _drawnFontSize; }
  // The text's size in canvas units at its font size, wrapped to wrapWidth
  // (canvas units; 0: unwrapped); zero without a running interface system.
  Vector2 GetPreferredSize(float wrapWidth = 0) const;

  void Populate(UIBatch& batch, const GraphicContext& context) override;

 private:
  // Everything the rendered texture depends on.
  struct Key {
    std::string text;
    std::string font;
    int fontSize = 0;
    int minSize = 0;
    int maxSize = 0;
    float lineSpacing = 0;
    int rectWidth = -1;  // pixels
    int rectHeight = -1;
    float scale = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = false;
    bool bestFit = false;
    bool operator==(const Key&) const = default;
  };
  int ChoosePixelSize(UIResources& res, const Key& k) const;

  std::string _text;
  std::string _font = "fonts/body.ttf";
  int _fontSize = 14;
  TextAnchor _alignment = TextAnchor::UpperLeft;
  bool _wrap = true;
  bool _bestFit = false;
  int _minSize = 10;
  int _maxSize = 40;
  float _lineSpacing = 1.0f;

  // The texture drawn last and what it was made for.
  Key _drawn;
  std::string _cacheKey;
  TextTexture* _texture = nullptr;
  uint32_t _textureGeneration = 0;
  int _pixelSize = 0;
  int _drawnFontSize = 0;
};

}  // namespace engine
