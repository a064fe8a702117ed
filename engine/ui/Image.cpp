/*
 * Turns a sprite, or a plain coloured rectangle, into geometry for the interface batch. Populate
 * resolves the sprite name to a texture and its coordinates, then picks a quad, the nine-slice
 * parts or a radial fan by type. Fitting, cutting and texture lookup all work in the graphic's own
 * space, and Map takes finished points to the screen as the last step. A sprite that cannot be
 * found still draws, as a plain rectangle.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBatch.h"
#include "engine/ui/UIResources.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

Vector2 Map(const glm::mat4& m, const Vector2& p) { return Vector2(m * glm::vec4(p.x, p.y, 0.0f, 1.0f)); }

// Texture coordinates of a point of rectangle r, for a sprite spanning it.
Vector2 UvAt(const Rect& r, const Vector2& p, const Vector2& uvMin, const Vector2& uvMax) {
  // The floor on the divisor keeps a rectangle of zero width or height from dividing by zero.
  const Vector2 f((p.x - r.x) / std::max(r.width, 1e-6f), (p.y - r.y) / std::max(r.height, 1e-6f));
  return uvMin + f * (uvMax - uvMin);
}

void AddRect(UIBatch& batch, SDL_Texture* tex, const glm::mat4& m, const Rect& r, const Vector2& uvMin,
             const Vector2& uvMax, SDL_Color c) {
  // Callers may pass a part that clipping or a small fill has reduced to nothing; it is dropped
  // here.
  if (r.width <= 0 || r.height <= 0) return;
  const Vector2 corners[4] = {Map(m, {r.XMin(), r.YMin()}), Map(m, {r.XMin(), r.YMax()}),
                              Map(m, {r.XMax(), r.YMax()}), Map(m, {r.XMax(), r.YMin()})};
  const Vector2 uvs[4] = {{uvMin.x, uvMin.y}, {uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}};
  batch.AddQuad(tex, corners, uvs, c);
}

// The largest rectangle of the sprite's aspect inside r, centred.
Rect FitAspect(const Rect& r, const Vector2& spriteSize) {
  if (spriteSize.x <= 0 || spriteSize.y <= 0 || r.width <= 0 || r.height <= 0) return r;
  const float aspect = spriteSize.x / spriteSize.y;
  Rect out = r;
  // The rectangle is wider than the sprite, so height decides: a 200 x 50 rectangle and a square
  // sprite give 50 x 50, moved right by 75.
  if (r.width / r.height > aspect) {
    out.width = r.height * aspect;
    out.x = r.x + (r.width - out.width) * 0.5f;
  } else {
    out.height = r.width / aspect;
    out.y = r.y + (r.height - out.height) * 0.5f;
  }
  return out;
}

// The nine parts of a sliced sprite over r, each cut to the clip rectangle.
// Borders keep their size unless r is too small for both, then they shrink
// together.
void AddSliced(UIBatch& batch, SDL_Texture* tex, const glm::mat4& m, const Rect& r, const Rect& clip,
               const UISprite* sprite, const Vector2& uvMin, const Vector2& uvMax, bool fillCenter, SDL_Color c) {
  // Without borders there is no separate middle, so one quad is enough and fillCenter has no
  // effect.
  if (!sprite || sprite->border == Vector4(0)) {
    const Rect part = Rect::MinMax(glm::max(r.Min(), clip.Min()), glm::min(r.Max(), clip.Max()));
    AddRect(batch, tex, m, part, UvAt(r, part.Min(), uvMin, uvMax), UvAt(r, part.Max(), uvMin, uvMax), c);
    return;
  }
  const Vector4 b = sprite->border;
  // Borders of 30 and 30 on a width of 40 scale by 40 / 60, giving two ends of 20 and an empty
  // middle column. Each axis shrinks by its own factor.
  const float sx = b.x + b.z > r.width ? r.width / (b.x + b.z) : 1.0f;
  const float sy = b.y + b.w > r.height ? r.height / (b.y + b.w) : 1.0f;
  const float xs[4] = {r.XMin(), r.XMin() + b.x * sx, r.XMax() - b.z * sx, r.XMax()};
  const float ys[4] = {r.YMin(), r.YMin() + b.y * sy, r.YMax() - b.w * sy, r.YMax()};
  const Vector2 du = (uvMax - uvMin) / sprite->size;  // per sprite pixel
  // Texture cuts use the unscaled borders: a shrunken border still shows its whole part of the
  // sprite, only squeezed.
  const float us[4] = {uvMin.x, uvMin.x + b.x * du.x, uvMax.x - b.z * du.x, uvMax.x};
  const float vs[4] = {uvMin.y, uvMin.y + b.y * du.y, uvMax.y - b.w * du.y, uvMax.y};
  for (int iy = 0; iy < 3; ++iy) {
    for (int ix = 0; ix < 3; ++ix) {
      if (ix == 1 && iy == 1 && !fillCenter) continue;
      const Rect cell = Rect::MinMax({xs[ix], ys[iy]}, {xs[ix + 1], ys[iy + 1]});
      const Rect part = Rect::MinMax(glm::max(cell.Min(), clip.Min()), glm::min(cell.Max(), clip.Max()));
      if (part.width <= 0 || part.height <= 0) continue;
      const Vector2 cu0(us[ix], vs[iy]), cu1(us[ix + 1], vs[iy + 1]);
      // Coordinates are interpolated within the whole cell, not the cut part, so clipping reveals
      // less of the picture instead of squeezing it.
      AddRect(batch, tex, m, part, UvAt(cell, part.Min(), cu0, cu1), UvAt(cell, part.Max(), cu0, cu1), c);
    }
  }
}

}  // namespace

void Image::Fields(Archive& a) {
  Graphic::Fields(a);
  a.Field("sprite", _sprite).Sprite();
  a.Field("type", _type);
  a.Field("preserveAspect", _preserveAspect);
  a.Field("fillCenter", _fillCenter);
  a.Field("fillMethod", _fillMethod);
  a.Field("fillOrigin", _fillOrigin).Range(0, 3);
  a.Field("fillAmount", _fillAmount).Range(0.0f, 1.0f);
  a.Field("fillClockwise", _fillClockwise);
}

void Image::SetFillAmount(float amount) { _fillAmount = std::clamp(amount, 0.0f, 1.0f); }

void Image::SetSprite(const std::string& spriteName) {
  // Setting the same name again must not re-arm the missing-sprite message, or code that sets it
  // every frame would log every frame.
  if (spriteName == _sprite) return;
  _sprite = spriteName;
  _reportedMissing = false;
}

bool Image::SetNativeSize() {
  UISystem* ui = UISystem::Current();
  const UISprite* s = ui && !_sprite.empty() ? ui->Resources().Sprites().Find(_sprite) : nullptr;
  RectTransform* rt = RequireRectTransform(this);
  if (!s || !rt) return false;
  // The anchors are brought together first, since the size delta equals the size only when they
  // coincide; the maximum moves to the minimum.
  rt->SetAnchors(rt->GetAnchorMin(), rt->GetAnchorMin());
  rt->SetSizeDelta(s->size);
  return true;
}

void Image::Populate(UIBatch& batch, const GraphicContext& ctx) {
  const SDL_Color color = UIBatch::ToSDL(ctx.color);
  // A fully transparent image stops before the sprite lookup, so it neither draws nor reports a
  // missing sprite.
  if (color.a == 0) return;
  const UISprite* sprite = nullptr;
  SDL_Texture* tex = nullptr;
  if (!_sprite.empty() && ctx.resources) {
    sprite = ctx.resources->Sprites().Find(_sprite);
    if (!sprite && !_reportedMissing) {
      _reportedMissing = true;
      Log::Error("image " + GetGameObject()->GetTransform()->Path() + ": no sprite named \"" + _sprite +
                 "\" in the atlases");
    }
    if (sprite) tex = ctx.resources->Sprites().Texture(ctx.resources->Renderer(), *sprite, ctx.canvasScale > 1.25f);
  }
  const Vector2 uvMin = sprite ? sprite->uvMin : Vector2(0, 0);
  const Vector2 uvMax = sprite ? sprite->uvMax : Vector2(1, 1);
  const glm::mat4& m = ctx.toScreen;
  Rect r = ctx.rect;
  // Sliced is left out because its middle stretches to any shape; a Filled image is fitted even if
  // its sprite has borders.
  if (_preserveAspect && sprite && _type != Type::Sliced) r = FitAspect(r, sprite->size);

  switch (_type) {
    case Type::Simple:
      AddRect(batch, tex, m, r, uvMin, uvMax, color);
      break;
    case Type::Sliced:
      AddSliced(batch, tex, m, r, r, sprite, uvMin, uvMax, _fillCenter, color);
      break;
    case Type::Filled: {
      if (_fillAmount <= 0) break;
      if (_fillMethod == FillMethod::Horizontal || _fillMethod == FillMethod::Vertical) {
        const int axis = _fillMethod == FillMethod::Horizontal ? 0 : 1;
        Rect part = r;
        Vector2 pMin = r.Min(), pMax = r.Max();
        const float len = r.Size()[axis] * _fillAmount;
        // Origin 0 grows from the left or bottom edge; every other value grows from the opposite
        // edge.
        if (_fillOrigin == 0) {
          pMax[axis] = pMin[axis] + len;
        } else {
          pMin[axis] = pMax[axis] - len;
        }
        part = Rect::MinMax(pMin, pMax);
        if (sprite && sprite->border != Vector4(0)) {
          // A sliced bar keeps its rounded ends: the nine parts, cut at the fill.
          AddSliced(batch, tex, m, r, part, sprite, uvMin, uvMax, true, color);
        } else {
          AddRect(batch, tex, m, part, UvAt(r, pMin, uvMin, uvMax), UvAt(r, pMax, uvMin, uvMax), color);
        }
        break;
      }
      // Radial: a fan from the centre along the border, starting at the
      // origin's side and turning by fill x 360 degrees.
      const Vector2 c = r.Center();
      const Vector2 half = r.Size() * 0.5f;
      if (half.x <= 0 || half.y <= 0) break;
      const float pi = 3.14159265358979f;
      const float startAngles[4] = {-pi / 2, 0, pi / 2, pi};
      // The setter stores the origin unchecked, so it is clamped here before it indexes the table.
      const float start = startAngles[std::clamp(_fillOrigin, 0, 3)];
      const float dir = _fillClockwise ? -1.0f : 1.0f;
      // Example: origin 2, clockwise, fill 0.25 on a square starts at the top and turns a quarter
      // to the right side. The fan is then the centre, the top middle, the upper right corner and
      // the right middle.
      const float sweep = 2 * pi * _fillAmount;
      // Finds where a ray from the centre leaves the rectangle: the nearer of its crossings with
      // the vertical and horizontal sides. The huge value stands for a side that the ray runs
      // parallel to.
      auto border = [&](float angle) {
        const Vector2 d(std::cos(angle), std::sin(angle));
        const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
        const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
        return c + d * std::min(tx, ty);
      };
      // Seven points at most: the centre, the start, four corners and the end.
      Vector2 pts[8], uvs[8];
      int n = 0;
      pts[n++] = c;
      pts[n++] = border(start);
      // The corners passed on the way, in turning order.
      const float corner = std::atan2(half.y, half.x);
      // Corner angles follow the rectangle's proportions and are 45 degrees only for a square.
      // Skipping a passed corner would cut it off with a straight edge.
      const float cornerAngles[4] = {corner, pi - corner, pi + corner, 2 * pi - corner};
      float passed[4];
      int np = 0;
      for (float ca : cornerAngles) {
        // Angle from the start in the turning direction, in [0, 2 pi).
        float t = dir * (ca - start);
        // fmod keeps the sign of its input, hence the second round: -pi/2 becomes 3 pi/2.
        t = std::fmod(std::fmod(t, 2 * pi) + 2 * pi, 2 * pi);
        if (t > 0 && t < sweep) passed[np++] = t;
      }
      // At most four angles: an insertion sort (std::sort here also made GCC 12
      // warn of a read past the array, which it cannot do).
      for (int i = 1; i < np; ++i)
        for (int j = i; j > 0 && passed[j - 1] > passed[j]; --j) std::swap(passed[j - 1], passed[j]);
      for (int i = 0; i < np; ++i) pts[n++] = border(start + dir * passed[i]);
      pts[n++] = border(start + dir * sweep);
      // Texture coordinates come first, because the next loop overwrites the points with screen
      // positions.
      for (int i = 0; i < n; ++i) uvs[i] = UvAt(r, pts[i], uvMin, uvMax);
      for (int i = 0; i < n; ++i) pts[i] = Map(m, pts[i]);
      batch.AddFan(tex, pts, uvs, n, color);
      break;
    }
  }
}

}  // namespace engine
