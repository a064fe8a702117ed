/*
 * Lays text out in pixels at the canvas scale, has it rendered to a cached texture and draws that
 * as one quad. Populate gathers what affects the result into a key and does the costly work only
 * when the key or the cache's generation has changed; otherwise it just places the texture it
 * holds. ChoosePixelSize supplies the font size, by search under best fit. GetPreferredSize
 * measures apart from this and answers in canvas units.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UIBatch.h"
#include "engine/ui/UIResources.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
Vector2 Map(const glm::mat4& m, const Vector2& p) { return Vector2(m * glm::vec4(p.x, p.y, 0.0f, 1.0f)); }

TextLayout::Align HorizontalAlign(TextAnchor a) {
  const float f = HorizontalFraction(a);
  return f < 0.25f ? TextLayout::Align::Left : (f > 0.75f ? TextLayout::Align::Right : TextLayout::Align::Center);
}
}  // namespace

void Text::Fields(Archive& a) {
  Graphic::Fields(a);
  a.Field("text", _text);
  a.Field("font", _font);
  a.Field("fontSize", _fontSize).Range(1, 512);
  a.Field("alignment", _alignment);
  a.Field("wrap", _wrap);
  a.Field("bestFit", _bestFit);
  a.Field("minSize", _minSize).Range(1, 512);
  a.Field("maxSize", _maxSize).Range(1, 512);
  if (a.IsLoading() && _minSize > _maxSize) {
    a.Error(a.FieldPath("minSize"), "is above maxSize (" + std::to_string(_maxSize) + ")");
    _minSize = _maxSize;
  }
  a.Field("lineSpacing", _lineSpacing).Range(0.1f, 10.0f);
}

void Text::SetBestFitRange(int minSize, int maxSize) {
  // Arguments in the wrong order collapse onto the smaller one: 40 and 10 give 10 to 10.
  _minSize = std::max(1, std::min(minSize, maxSize));
  _maxSize = std::max(_minSize, maxSize);
}

// Measures at the scaled pixel size and divides back: size 20 at scale 2 is laid out at 40 pixels,
// and a width of 300 pixels returns as 150 units. Best fit is not considered.
Vector2 Text::GetPreferredSize(float wrapWidth) const {
  UISystem* ui = UISystem::Current();
  if (!ui || _text.empty()) return Vector2(0);
  const Canvas* canvas = Canvas::Of(this);
  const float scale = canvas ? canvas->GetScaleFactor() : 1.0f;
  TTF_Font* font = ui->Resources().Fonts().Get(_font, static_cast<int>(std::lround(_fontSize * scale)));
  if (!font) return Vector2(0);
  const TextLayout layout = TextLayout::Build(font, _text, wrapWidth * scale, _lineSpacing);
  return Vector2(layout.Width(), layout.Height()) / scale;
}

int Text::ChoosePixelSize(UIResources& res, const Key& k) const {
  const float scale = k.scale;
  if (!k.bestFit) return std::max(1, static_cast<int>(std::lround(k.fontSize * scale)));
  // The largest size (in canvas units) whose layout fits the rectangle; the
  // fit shrinks as the size grows, so a binary search finds it.
  auto fits = [&](int size) {
    const int px = std::max(1, static_cast<int>(std::lround(size * scale)));
    TTF_Font* font = res.Fonts().Get(k.font, px);
    if (!font) return true;
    const TextLayout layout = TextLayout::Build(font, k.text, k.wrap ? k.rectWidth : 0, k.lineSpacing);
    return layout.Width() <= k.rectWidth && layout.Height() <= k.rectHeight && layout.WordsFit();
  };
  // best starts at minSize, which is used when no size fits. With 10 to 40 and text that fits up
  // to 22, the search tries 25, 17, 21, 23 and 22.
  int lo = k.minSize, hi = k.maxSize, best = k.minSize;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    if (fits(mid)) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return std::max(1, static_cast<int>(std::lround(best * scale)));
}

void Text::Populate(UIBatch& batch, const GraphicContext& ctx) {
  if (!ctx.resources || _text.empty()) return;
  UIResources& res = *ctx.resources;
  TextTextureCache& cache = res.TextCache();
  Key k{_text,     _font,   _fontSize,
        _minSize,  _maxSize, _lineSpacing,
        static_cast<int>(std::lround(ctx.rect.width * ctx.canvasScale)),
        static_cast<int>(std::lround(ctx.rect.height * ctx.canvasScale)),
        ctx.canvasScale, _alignment, _wrap, _bestFit};
  // The wrap width and the rectangle's height only matter to wrapping and
  // best fit; a label that does neither keeps its texture while it moves
  // or resizes.
  if (!k.wrap && !k.bestFit) k.rectWidth = k.rectHeight = 0;
  if (k.wrap && !k.bestFit) k.rectHeight = 0;

  // With the key unchanged but a new generation, size and cache key are kept and the lookup is
  // repeated. With both unchanged and no texture, neither branch runs, so a font that could not be
  // had is not asked for every frame.
  const bool same = k == _drawn && _textureGeneration == cache.Generation();
  if (same && _texture) {
    _texture->lastUsedFrame = res.Frame();
  } else if (!same) {
    if (!(k == _drawn)) {
      _pixelSize = ChoosePixelSize(res, k);
      _drawnFontSize = k.bestFit ? static_cast<int>(std::lround(_pixelSize / std::max(k.scale, 1e-4f))) : k.fontSize;
      const TextLayout::Align align = HorizontalAlign(k.alignment);
      // Holds what shapes the rendered image, so labels differing only in vertical alignment can
      // share a texture. The text comes last, so a separator inside it cannot pass for an earlier
      // field boundary.
      _cacheKey = k.font + '\x1f' + std::to_string(_pixelSize) + '\x1f' + std::to_string(k.wrap ? k.rectWidth : 0) +
                  '\x1f' + std::to_string(static_cast<int>(align)) + '\x1f' + std::to_string(k.lineSpacing) +
                  '\x1f' + k.text;
    }
    _texture = cache.Find(_cacheKey, res.Frame());
    if (!_texture) {
      if (TTF_Font* font = res.Fonts().Get(k.font, _pixelSize)) {
        const TextLayout layout = TextLayout::Build(font, k.text, k.wrap ? k.rectWidth : 0, k.lineSpacing);
        _texture = cache.Insert(_cacheKey, layout.Render(font, HorizontalAlign(k.alignment)), res.Renderer(),
                                res.Frame());
      }
    }
    _drawn = std::move(k);
    // Read after the insert, so any change the insert itself makes does not force another lookup
    // next time.
    _textureGeneration = cache.Generation();
  }
  if (!_texture || !_texture->texture) return;

  // The texture's size in canvas units, aligned inside the rectangle.
  const Rect& r = ctx.rect;
  const float s = std::max(ctx.canvasScale, 1e-4f);
  const float tw = _texture->width / s, th = _texture->height / s;
  const float x = r.x + (r.width - tw) * HorizontalFraction(_alignment);
  // Text taller than the rectangle makes the difference negative, so a fraction of 0.5 lets it
  // overflow equally at top and bottom.
  const float top = r.YMax() - (r.height - th) * VerticalFractionFromTop(_alignment);
  const glm::mat4& m = ctx.toScreen;
  Vector2 corners[4] = {Map(m, {x, top - th}), Map(m, {x, top}), Map(m, {x + tw, top}), Map(m, {x + tw, top - th})};
  // Unrotated, unscaled labels land on whole pixels, so glyphs stay crisp.
  if (std::abs(m[0][1]) < 1e-5f && std::abs(m[1][0]) < 1e-5f && std::abs(m[0][0] - s) < 1e-4f &&
      std::abs(m[1][1] - s) < 1e-4f) {
    // One shift for the four corners keeps the quad's size: an upper-left corner at (10.3, 20.6)
    // moves them all by (-0.3, 0.4).
    const Vector2 snap = glm::round(corners[1]) - corners[1];
    for (Vector2& c : corners) c += snap;
  }
  const Vector2 lo = _texture->uvMin, hi = _texture->uvMax;
  const Vector2 uvs[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
  batch.AddQuad(_texture->texture, corners, uvs, UIBatch::ToSDL(ctx.color));
}

}  // namespace engine
