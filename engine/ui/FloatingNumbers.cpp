#include "engine/ui/FloatingNumbers.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenCut.h"
#include "engine/ui/DigitAtlas.h"
#include "engine/ui/NumberImageCache.h"
#include "engine/ui/UIBatch.h"
#include "engine/ui/UIResources.h"

namespace engine {

static_assert(DigitAtlas::kGlyphs.size() <= 16, "a label's glyph widths are kept for 16 glyphs");

float SampledCurve::Evaluate(float t) const {
  if (values.empty()) return 1.0f;
  const float x = t / step;
  if (!(x > 0)) return values.front();  // NaN too
  const size_t i = static_cast<size_t>(x);
  if (i + 1 >= values.size()) return values.back();
  const float f = x - static_cast<float>(i);
  return values[i] + (values[i + 1] - values[i]) * f;
}

FloatingNumbers* FloatingNumbers::Of(const Component* component) {
  for (Transform* t = component ? component->GetTransform() : nullptr; t; t = t->GetParent()) {
    if (auto* layer = t->GetGameObject()->GetComponent<FloatingNumbers>()) return layer;
  }
  return nullptr;
}

int FloatingNumbers::StyleId(const Style& style) {
  for (size_t i = 0; i < _styles.size(); ++i) {
    if (_styles[i] == style) return static_cast<int>(i);
  }
  _styles.push_back(style);
  if (_styles.back().labels.size() > 2) _styles.back().labels.resize(2);
  return static_cast<int>(_styles.size() - 1);
}

uint32_t FloatingNumbers::Add(const Vector3& world, float shownAt, std::string_view text, const Color& color,
                              int style) {
  uint32_t handle;
  if (!_freeSlots.empty()) {
    handle = _freeSlots.back();
    _freeSlots.pop_back();
  } else {
    _slotIndex.push_back(-1);
    handle = static_cast<uint32_t>(_slotIndex.size());
  }
  Number n{};
  n.world = world;
  n.shownAt = shownAt;
  n.color = UIBatch::ToSDL(color);
  n.handle = handle;
  n.style = static_cast<uint16_t>(std::clamp(style, 0, 0xffff));
  SetPlaces(n, text);
  _slotIndex[handle - 1] = static_cast<int32_t>(_numbers.size());
  _numbers.push_back(n);
  ++_live;
  return handle;
}

FloatingNumbers::Number* FloatingNumbers::Find(uint32_t handle) {
  if (handle == 0 || handle > _slotIndex.size()) return nullptr;
  const int32_t i = _slotIndex[handle - 1];
  return i < 0 ? nullptr : &_numbers[static_cast<size_t>(i)];
}

void FloatingNumbers::SetPlaces(Number& n, std::string_view text) {
  _characters -= n.length;
  n.length = static_cast<uint8_t>(std::min(text.size(), static_cast<size_t>(kMaxText)));
  for (size_t k = 0; k < n.length; ++k) {
    const int i = DigitAtlas::Index(text[k]);
    n.places[k] = i < 0 ? DigitAtlas::kNoPlace : static_cast<uint8_t>(i);
  }
  if (!NumberImageCache::PackText(n.places, n.length, n.packed)) n.packed = 0;
  n.image = -1;
  n.run = -1;
  _characters += n.length;
}

void FloatingNumbers::SetText(uint32_t handle, std::string_view text) {
  if (Number* n = Find(handle)) SetPlaces(*n, text);
}

void FloatingNumbers::SetColor(uint32_t handle, const Color& color) {
  if (Number* n = Find(handle)) n->color = UIBatch::ToSDL(color);
}

void FloatingNumbers::Remove(uint32_t handle) {
  Number* n = Find(handle);
  if (!n) return;
  n->handle = 0;
  _characters -= n->length;
  _slotIndex[handle - 1] = -1;
  _freeSlots.push_back(handle);
  --_live;
  // Runs without drawing never compact at a draw; removed records are let
  // pile up to the number of live ones at most.
  if (static_cast<int>(_numbers.size()) > 2 * _live + 64) Compact();
}

void FloatingNumbers::Compact() {
  size_t out = 0;
  for (size_t i = 0; i < _numbers.size(); ++i) {
    if (_numbers[i].handle == 0) continue;
    if (out != i) _numbers[out] = _numbers[i];
    _slotIndex[_numbers[out].handle - 1] = static_cast<int32_t>(out);
    ++out;
  }
  _numbers.resize(out);
}

namespace {

// Writes quads as SDL's triangles (y down) into a run of the batch, cut to
// the target there: a quad wholly off it is left out, one across its edge
// becomes the part on it (texture coordinates following), so the batch
// hands the run over as it is.
struct QuadWriter {
  float screenW, screenH;
  bool axisAligned;  // every quad upright, its corners ll ul ur lr on a rectangle
  float loX = 1e30f, loY = 1e30f, hiX = -1e30f, hiY = -1e30f;  // of what was written

  void Grow(const SDL_FPoint& p) {
    loX = std::min(loX, p.x);
    hiX = std::max(hiX, p.x);
    loY = std::min(loY, p.y);
    hiY = std::max(hiY, p.y);
  }

  // Corners in screen pixels (y up); uvMin is the texture's top-left corner.
  SDL_Vertex* Write(SDL_Vertex* out, const Vector2& ll, const Vector2& ul, const Vector2& ur, const Vector2& lr,
                    const Vector2& uvMin, const Vector2& uvMax, SDL_Color c) {
    const SDL_Vertex v[4] = {{{ll.x, screenH - ll.y}, c, {uvMin.x, uvMax.y}},
                             {{ul.x, screenH - ul.y}, c, {uvMin.x, uvMin.y}},
                             {{ur.x, screenH - ur.y}, c, {uvMax.x, uvMin.y}},
                             {{lr.x, screenH - lr.y}, c, {uvMax.x, uvMax.y}}};
    float x0, x1, y0, y1;
    if (axisAligned) {
      // An upright quad lies between two opposite corners.
      x0 = v[1].position.x, y0 = v[1].position.y, x1 = v[3].position.x, y1 = v[3].position.y;
    } else {
      x0 = std::min({v[0].position.x, v[1].position.x, v[2].position.x, v[3].position.x});
      x1 = std::max({v[0].position.x, v[1].position.x, v[2].position.x, v[3].position.x});
      y0 = std::min({v[0].position.y, v[1].position.y, v[2].position.y, v[3].position.y});
      y1 = std::max({v[0].position.y, v[1].position.y, v[2].position.y, v[3].position.y});
    }
    if (x1 < 0 || x0 > screenW || y1 < 0 || y0 > screenH) return out;  // no pixel of it shows
    if (x0 >= 0 && x1 <= screenW && y0 >= 0 && y1 <= screenH) {
      out[0] = v[0];
      out[1] = v[1];
      out[2] = v[2];
      out[3] = v[0];
      out[4] = v[2];
      out[5] = v[3];
      Grow(v[1].position);
      Grow(v[3].position);
      if (!axisAligned) {
        Grow(v[0].position);
        Grow(v[2].position);
      }
      return out + 6;
    }
    if (axisAligned) {
      // The rectangle on the target, its texture coordinates where the edges cut it.
      const float cx0 = std::max(x0, 0.0f), cx1 = std::min(x1, screenW);
      const float cy0 = std::max(y0, 0.0f), cy1 = std::min(y1, screenH);
      if (!(cx0 < cx1 && cy0 < cy1) || !(x0 < x1 && y0 < y1)) return out;
      auto u = [&](float x) { return uvMin.x + (uvMax.x - uvMin.x) * ((x - x0) / (x1 - x0)); };
      auto w = [&](float y) { return uvMin.y + (uvMax.y - uvMin.y) * ((y - y0) / (y1 - y0)); };
      const SDL_Vertex cll{{cx0, cy1}, c, {u(cx0), w(cy1)}}, cul{{cx0, cy0}, c, {u(cx0), w(cy0)}};
      const SDL_Vertex cur{{cx1, cy0}, c, {u(cx1), w(cy0)}}, clr{{cx1, cy1}, c, {u(cx1), w(cy1)}};
      out[0] = cll;
      out[1] = cul;
      out[2] = cur;
      out[3] = cll;
      out[4] = cur;
      out[5] = clr;
      Grow(cul.position);
      Grow(clr.position);
      return out + 6;
    }
    SDL_Vertex left[ScreenCut::kMaxCorners];
    const int n = ScreenCut(screenW, screenH).Cut(v, 4, left);
    for (int i = 1; i + 1 < n; ++i) {
      out[0] = left[0];
      out[1] = left[i];
      out[2] = left[i + 1];
      out += 3;
    }
    for (int i = 0; i < n; ++i) Grow(left[i].position);
    return out;
  }
};

}  // namespace

void FloatingNumbers::Populate(UIBatch& batch, const GraphicContext& ctx) {
  // input: the live records, the main camera, game time, the layer's placement,
  //        the images of their texts (composed here when missing)
  // output: each number's quads (an image of it, a quad per label, or a quad
  //         per glyph and label), cut to the target, six vertices a quad,
  //         written straight into one run of the batch; the records keep
  //         where their images were found
  _drawnNumbers = 0;
  _drawnQuads = 0;
  if (static_cast<int>(_numbers.size()) != _live) Compact();
  const Camera* camera = Camera::Main();
  if (_numbers.empty() || !camera || !ctx.resources || _styles.empty()) return;
  const CameraView view = camera->View();
  const float cs = std::max(ctx.canvasScale, 1e-4f);
  const float now = Time::GameTime();
  const int64_t frame = ctx.resources->Frame();
  const glm::mat4& m = ctx.toScreen;
  // The layer's placement: local canvas units -> screen pixels (y up).
  const Vector2 ex(m[0][0], m[0][1]), ey(m[1][0], m[1][1]), origin(m[3][0], m[3][1]);
  const bool axisAligned = std::abs(ex.y) < 1e-5f && std::abs(ey.x) < 1e-5f && std::abs(ex.x - cs) < 1e-4f &&
                           std::abs(ey.y - cs) < 1e-4f;
  const float screenH = batch.ScreenHeight();
  const float tr = ctx.color.r, tg = ctx.color.g, tb = ctx.color.b, ta = ctx.color.a;

  // Each label's atlas, per style (at most two labels).
  _draws.resize(_styles.size());
  const DigitAtlas* atlas = nullptr;
  int labels = 0;
  for (size_t i = 0; i < _styles.size(); ++i) {
    int drawn = 0;
    for (size_t k = 0; k < 2; ++k) {
      const Label* l = k < _styles[i].labels.size() ? &_styles[i].labels[k] : nullptr;
      DigitAtlas* a = l ? ctx.resources->Digits(l->font, std::max(1, static_cast<int>(std::lround(l->fontSize * cs))))
                        : nullptr;
      // One texture for the whole layer: labels in other fonts or sizes
      // than the first one drawn are left out.
      if (a && a->Texture() && !atlas) atlas = a;
      if (a != atlas) a = nullptr;
      LabelDraw& d = _draws[i][k];
      d.label = l;
      d.atlas = a;
      d.alignX = l ? HorizontalFraction(l->alignment) : 0.0f;
      d.alignY = l ? VerticalFractionFromTop(l->alignment) : 0.0f;
      d.black = false;
      if (l && !l->tinted) {
        const SDL_Color c = UIBatch::ToSDL(Color(l->color.r * tr, l->color.g * tg, l->color.b * tb, 1.0f));
        d.black = c.r == 0 && c.g == 0 && c.b == 0;
      }
      if (a) {
        d.height = a->Height() / cs;
        for (size_t g = 0; g < DigitAtlas::kGlyphs.size(); ++g) d.widths[g] = a->At(static_cast<int>(g)).width / cs;
      }
      drawn += a ? 1 : 0;
    }
    labels = std::max(labels, drawn);
  }
  if (!atlas) return;
  NumberImageCache* cache = _imageCaching ? ctx.resources->NumberImages(atlas) : nullptr;
  SDL_Texture* const texture = cache ? cache->Texture() : atlas->Texture();

  // At most a quad for each character of each label, six vertices a quad
  // (up to eighteen when a turned one is cut at the edge).
  const int most = (axisAligned ? 6 : 18) * labels * _characters;
  SDL_Vertex* const first = batch.BeginTriangles(texture, most);
  SDL_Vertex* out = first;
  QuadWriter writer{batch.ScreenWidth(), screenH, axisAligned};
  int pen[DigitAtlas::kMaxRun];
  // A label's run of glyphs as it is drawn: where it starts and its colour.
  struct Run {
    const LabelDraw* d;
    float x0, top;     // its box about the pivot, canvas units
    Vector2 topLeft;   // screen pixels
    SDL_Color color;
  };
  for (Number& n : _numbers) {
    if (n.style >= _draws.size()) continue;
    const Style& style = _styles[n.style];
    const float t = now - n.shownAt;
    const float s = style.scale.Evaluate(t);
    const float alpha = std::clamp(s, 0.0f, 1.0f) * ta;
    if (alpha * 255.0f < 0.5f) continue;
    const Vector3 p = view.ViewportToScreen(view.WorldToViewport(n.world));
    const Vector2 pivot(ctx.rect.x + p.x / cs, ctx.rect.y + p.y / cs + style.rise.Evaluate(t));
    const Vector2 pivotScreen = origin + ex * pivot.x + ey * pivot.y;
    const Vector2 ux = ex * s, uy = ey * s;  // a local unit about the pivot, scaled
    const bool snap = axisAligned && s == 1.0f;
    const Uint8 alpha8 = static_cast<Uint8>(std::lround(alpha * 255.0f));
    Run runs[2];
    int count = 0;
    const DigitAtlas* laidOut = nullptr;  // a shadow in the number's font shares its layout
    int width = 0;
    for (const LabelDraw& d : _draws[n.style]) {
      if (!d.atlas) continue;
      if (d.atlas != laidOut) {
        width = d.atlas->LayoutPlaces(n.places, n.length, pen);
        laidOut = d.atlas;
      }
      if (width <= 0) continue;
      const Label& l = *d.label;
      Run& r = runs[count++];
      r.d = &d;
      if (l.tinted) {
        r.color = SDL_Color{static_cast<Uint8>(n.color.r * tr), static_cast<Uint8>(n.color.g * tg),
                            static_cast<Uint8>(n.color.b * tb), alpha8};
      } else {
        r.color = UIBatch::ToSDL(Color(l.color.r * tr, l.color.g * tg, l.color.b * tb, alpha));
      }
      // The run's box in canvas units about the pivot, aligned in the label's rectangle.
      const float tw = width / cs, th = d.height;
      r.x0 = l.rect.x + (l.rect.width - tw) * d.alignX;
      r.top = l.rect.YMax() - (l.rect.height - th) * d.alignY;
      r.topLeft = pivotScreen + ux * r.x0 + uy * r.top;
      if (snap) r.topLeft = glm::round(r.topLeft);
    }
    if (count == 0) continue;
    SDL_Vertex* const numberStart = out;
    // One pixel of an image along the run and up it, on the screen.
    const Vector2 px = ux / cs, py = uy / cs;
    auto image = [&](const NumberImageCache::Image& im, const Vector2& topLeft, SDL_Color c) {
      const Vector2 ul = topLeft - px * static_cast<float>(im.originX) + py * static_cast<float>(im.originY);
      const Vector2 ur = ul + px * static_cast<float>(im.width);
      const Vector2 down = py * static_cast<float>(im.height);
      SDL_Vertex* const before = out;
      out = writer.Write(out, ul - down, ul, ur, ur - down, im.uvMin, im.uvMax, c);
      _drawnQuads += out != before ? 1 : 0;
    };
    bool drawn = false;
    if (cache && n.packed != 0) {
      bool together = count == 2 && alpha8 == 255;
      for (int k = 0; k < count; ++k) together = together && (runs[k].d->label->tinted || runs[k].d->black);
      if (together) {
        // Layer 1's run from layer 0's in image pixels (y down): whole, or
        // one image cannot place both as their labels lie.
        float fx, fy;
        if (snap) {
          fx = runs[1].topLeft.x - runs[0].topLeft.x;
          fy = runs[0].topLeft.y - runs[1].topLeft.y;
        } else {
          fx = (runs[1].x0 - runs[0].x0) * cs;
          fy = (runs[0].top - runs[1].top) * cs;
        }
        const float rx = std::round(fx), ry = std::round(fy);
        if (std::abs(fx - rx) < 1e-3f && std::abs(fy - ry) < 1e-3f && std::abs(rx) < 256 && std::abs(ry) < 256) {
          NumberImageCache::Key key;
          key.text = n.packed;
          key.layers = 2;
          key.black = static_cast<uint8_t>((runs[0].d->black ? 1 : 0) | (runs[1].d->black ? 2 : 0));
          key.dx = static_cast<int16_t>(rx);
          key.dy = static_cast<int16_t>(ry);
          if (!cache->Holds(n.image, key, frame)) n.image = cache->Find(key, frame);
          if (n.image >= 0) {
            // The tint of the white layer; a black one stays black under it.
            const SDL_Color c = runs[0].d->label->tinted ? runs[0].color : runs[1].color;
            image(cache->At(n.image), runs[0].topLeft, c);
            drawn = true;
          }
        }
      }
      if (!drawn) {
        NumberImageCache::Key key;
        key.text = n.packed;
        if (!cache->Holds(n.run, key, frame)) n.run = cache->Find(key, frame);
        // Fading glyphs that overlap blend where they meet: only the glyphs
        // drawn one by one show that.
        if (n.run >= 0 && (alpha8 == 255 || !cache->At(n.run).inkOverlaps)) {
          for (int k = 0; k < count; ++k) image(cache->At(n.run), runs[k].topLeft, runs[k].color);
          drawn = true;
        }
      }
    }
    if (!drawn) {
      for (int k = 0; k < count; ++k) {
        const Run& r = runs[k];
        const Vector2 down = -uy * r.d->height;
        for (int i = 0; i < n.length; ++i) {
          const int place = n.places[i];
          const Vector2 ul = r.topLeft + ux * (pen[i] / cs);
          const Vector2 ur = ul + ux * r.d->widths[static_cast<size_t>(place)];
          const Vector2 uvMin = cache ? cache->GlyphUvMin(place) : atlas->At(place).uvMin;
          const Vector2 uvMax = cache ? cache->GlyphUvMax(place) : atlas->At(place).uvMax;
          SDL_Vertex* const before = out;
          out = writer.Write(out, ul + down, ul, ur, ur + down, uvMin, uvMax, r.color);
          _drawnQuads += out != before ? 1 : 0;
        }
      }
    }
    _drawnNumbers += out != numberStart ? 1 : 0;
  }
  const int written = static_cast<int>(out - first);
  batch.EndTriangles(written, Vector2(writer.loX, writer.loY), Vector2(writer.hiX, writer.hiY));
}

}  // namespace engine
