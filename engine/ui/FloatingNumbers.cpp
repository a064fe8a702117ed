#include "engine/ui/FloatingNumbers.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/DigitAtlas.h"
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

void FloatingNumbers::Populate(UIBatch& batch, const GraphicContext& ctx) {
  // input: the live records, the main camera, game time, the layer's placement
  // output: two runs of glyph quads per number (shadow, then number), six
  //         vertices a quad, written straight into one run of the batch
  _drawnNumbers = 0;
  _drawnQuads = 0;
  if (static_cast<int>(_numbers.size()) != _live) Compact();
  const Camera* camera = Camera::Main();
  if (_numbers.empty() || !camera || !ctx.resources || _styles.empty()) return;
  const CameraView view = camera->View();
  const float cs = std::max(ctx.canvasScale, 1e-4f);
  const float now = Time::GameTime();
  const glm::mat4& m = ctx.toScreen;
  // The layer's placement: local canvas units -> screen pixels (y up).
  const Vector2 ex(m[0][0], m[0][1]), ey(m[1][0], m[1][1]), origin(m[3][0], m[3][1]);
  const bool axisAligned = std::abs(ex.y) < 1e-5f && std::abs(ey.x) < 1e-5f && std::abs(ex.x - cs) < 1e-4f &&
                           std::abs(ey.y - cs) < 1e-4f;
  const float screenW = batch.ScreenWidth();
  const float screenH = batch.ScreenHeight();
  const float tr = ctx.color.r, tg = ctx.color.g, tb = ctx.color.b, ta = ctx.color.a;

  // Each label's atlas, per style (at most two labels).
  _draws.resize(_styles.size());
  SDL_Texture* texture = nullptr;
  int labels = 0;
  for (size_t i = 0; i < _styles.size(); ++i) {
    int drawn = 0;
    for (size_t k = 0; k < 2; ++k) {
      const Label* l = k < _styles[i].labels.size() ? &_styles[i].labels[k] : nullptr;
      DigitAtlas* a = l ? ctx.resources->Digits(l->font, std::max(1, static_cast<int>(std::lround(l->fontSize * cs))))
                        : nullptr;
      // One texture for the whole layer: labels in other fonts or sizes
      // than the first one drawn are left out.
      if (a && a->Texture() && !texture) texture = a->Texture();
      if (a && a->Texture() != texture) a = nullptr;
      LabelDraw& d = _draws[i][k];
      d.label = l;
      d.atlas = a;
      d.alignX = l ? HorizontalFraction(l->alignment) : 0.0f;
      d.alignY = l ? VerticalFractionFromTop(l->alignment) : 0.0f;
      if (a) {
        d.height = a->Height() / cs;
        for (size_t g = 0; g < DigitAtlas::kGlyphs.size(); ++g) d.widths[g] = a->At(static_cast<int>(g)).width / cs;
      }
      drawn += a ? 1 : 0;
    }
    labels = std::max(labels, drawn);
  }
  if (!texture) return;

  // At most six vertices for each character of each label.
  const int most = 6 * labels * _characters;
  SDL_Vertex* const first = batch.BeginTriangles(texture, most);
  SDL_Vertex* out = first;
  float loX = 1e30f, loY = 1e30f, hiX = -1e30f, hiY = -1e30f;  // SDL's pixels
  int pen[DigitAtlas::kMaxRun];
  auto grow = [](const SDL_FPoint& p, float& loX, float& loY, float& hiX, float& hiY) {
    loX = std::min(loX, p.x);
    hiX = std::max(hiX, p.x);
    loY = std::min(loY, p.y);
    hiY = std::max(hiY, p.y);
  };
  for (const Number& n : _numbers) {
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
    bool drew = false;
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
      SDL_Color c;
      if (l.tinted) {
        c = SDL_Color{static_cast<Uint8>(n.color.r * tr), static_cast<Uint8>(n.color.g * tg),
                      static_cast<Uint8>(n.color.b * tb), alpha8};
      } else {
        c = UIBatch::ToSDL(Color(l.color.r * tr, l.color.g * tg, l.color.b * tb, alpha));
      }
      // The run's box in canvas units about the pivot, aligned in the label's rectangle.
      const float tw = width / cs, th = d.height;
      const float x0 = l.rect.x + (l.rect.width - tw) * d.alignX;
      const float top = l.rect.YMax() - (l.rect.height - th) * d.alignY;
      Vector2 topLeft = pivotScreen + ux * x0 + uy * top;
      if (snap) topLeft = glm::round(topLeft);
      const Vector2 down = -uy * th;
      SDL_Vertex* const runStart = out;
      float rLoX = 1e30f, rLoY = 1e30f, rHiX = -1e30f, rHiY = -1e30f;
      for (int k = 0; k < n.length; ++k) {
        const DigitAtlas::Glyph& g = d.atlas->At(n.places[k]);
        const Vector2 ul = topLeft + ux * (pen[k] / cs);
        const Vector2 ur = ul + ux * d.widths[n.places[k]];
        const Vector2 ll = ul + down, lr = ur + down;
        // SDL's pixels, y down: lower-left, upper-left, upper-right, lower-right,
        // as two triangles (ll ul ur, ll ur lr).
        const SDL_Vertex vll{{ll.x, screenH - ll.y}, c, {g.uvMin.x, g.uvMax.y}};
        const SDL_Vertex vul{{ul.x, screenH - ul.y}, c, {g.uvMin.x, g.uvMin.y}};
        const SDL_Vertex vur{{ur.x, screenH - ur.y}, c, {g.uvMax.x, g.uvMin.y}};
        const SDL_Vertex vlr{{lr.x, screenH - lr.y}, c, {g.uvMax.x, g.uvMax.y}};
        out[0] = vll;
        out[1] = vul;
        out[2] = vur;
        out[3] = vll;
        out[4] = vur;
        out[5] = vlr;
        out += 6;
        // An upright quad lies between two opposite corners.
        grow(vul.position, rLoX, rLoY, rHiX, rHiY);
        grow(vlr.position, rLoX, rLoY, rHiX, rHiY);
        if (!axisAligned) {
          grow(vll.position, rLoX, rLoY, rHiX, rHiY);
          grow(vur.position, rLoX, rLoY, rHiX, rHiY);
        }
      }
      // A run wholly off the screen leaves no pixel: it is taken back.
      if (rHiX < 0 || rLoX > screenW || rHiY < 0 || rLoY > screenH) {
        out = runStart;
        continue;
      }
      loX = std::min(loX, rLoX);
      hiX = std::max(hiX, rHiX);
      loY = std::min(loY, rLoY);
      hiY = std::max(hiY, rHiY);
      drew = true;
    }
    _drawnNumbers += drew ? 1 : 0;
  }
  const int written = static_cast<int>(out - first);
  _drawnQuads = written / 6;
  batch.EndTriangles(written, Vector2(loX, loY), Vector2(hiX, hiY));
}

}  // namespace engine
