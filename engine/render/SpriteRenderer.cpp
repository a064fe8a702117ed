/*
 * Resolves a sprite by name, works out where its quad falls on the screen, and queues that quad
 * for drawing. The setters and Fields store the name and reset or fill a cached pointer, which
 * GetSprite renews when the library's generation moves on. Project turns the object's transform
 * into four draw-pixel corners, a depth and the mirror flags, and says whether the view can see
 * them. Emit reads those corners and flags back, so it must follow the Project of the same view.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/SpriteLibrary.h"

namespace engine {

namespace {

SDL_Color ToSdl(float r, float g, float b, float a) {
  auto c = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return SDL_Color{c(r), c(g), c(b), c(a)};
}

}  // namespace

void SpriteRenderer::Fields(Archive& a) {
  Renderer::Fields(a);
  a.Field("sprite", _spriteName);
  a.Field("color", _color);
  a.Field("flipX", _flipX);
  a.Field("flipY", _flipY);
  a.Field("alignment", _alignment);
  // Sizes are divided by this value, hence a minimum above zero.
  a.Field("pixelsPerUnit", _pixelsPerUnit).Min(0.001f);
  a.Field("material", _material);
  // Loading may have replaced the name, so the cached sprite is dropped; generation 0 marks it as
  // unresolved.
  if (a.IsLoading()) _sprite = nullptr, _spriteGeneration = 0;
}

void SpriteRenderer::SetSprite(const std::string& name) {
  // Setting the same name each frame keeps the resolved sprite and costs no new lookup.
  if (name == _spriteName && _spriteGeneration) return;
  _spriteName = name;
  _sprite = nullptr;
  _spriteGeneration = 0;
}

void SpriteRenderer::SetSprite(const Sprite* sprite) {
  if (!sprite || sprite->name.empty()) {
    SetSprite(std::string());
    return;
  }
  if (sprite == _sprite) return;
  _spriteName = sprite->name;
  _sprite = sprite;
  SpriteLibrary* lib = SpriteLibrary::Current();
  // Without a library the generation stays 0, and GetSprite later looks the sprite up by its name.
  _spriteGeneration = lib ? lib->Generation() : 0;
}

const Sprite* SpriteRenderer::GetSprite() {
  SpriteLibrary* lib = SpriteLibrary::Current();
  if (!lib) return nullptr;
  // A resolved sprite always has its name (never empty), so the name is
  // read only when the sprite must be found again.
  if (_spriteGeneration == lib->Generation()) return _sprite;
  if (_spriteName.empty()) return nullptr;
  // A null result is cached with the generation too, so an unknown name is not looked up again
  // until the library changes or the sprite is set anew.
  _sprite = lib->Find(_spriteName);
  _spriteGeneration = lib->Generation();
  return _sprite;
}

Vector2 SpriteRenderer::WorldSize() {
  const Sprite* s = GetSprite();
  // Without a picture the renderer still occupies one unit, so that its
  // visibility means something in runs without content.
  return s ? s->size / _pixelsPerUnit : Vector2(1, 1);
}

bool SpriteRenderer::Project(const CameraView& view) {
  const Transform* t = GetTransform();
  const Sprite* sprite = GetSprite();
  // As WorldSize has it.
  const Vector2 size = sprite ? sprite->size / _pixelsPerUnit : Vector2(1, 1);
  const Vector2 pivot = sprite ? sprite->pivot : Vector2(0.5f, 0.5f);
  Vector3 position, scale;
  t->GetPositionAndLossyScale(position, scale);
  // A flip and a negative scale cancel each other out.
  _mirrorX = _flipX != (scale.x < 0);
  _mirrorY = _flipY != (scale.y < 0);

  if (_alignment == SpriteAlignment::Billboard) {
    const Vector3 p = view.WorldToDraw(position);
    _depth = p.z;
    if (p.z < view.nearClip || p.z > view.farClip) return false;
    const float ppu = view.PixelsPerUnit(p.z);
    // The size drops the scale's sign, which lives on in the mirror flags. The corners thus stay
    // in top-left-first order, and Emit does the mirroring through the texture coordinates.
    const float w = size.x * std::abs(scale.x) * ppu;
    const float h = size.y * std::abs(scale.y) * ppu;
    // The pivot stays put when mirrored: mirror it too.
    const float px = _mirrorX ? 1.0f - pivot.x : pivot.x;
    // With pivot.x 0.25 and w 100, left is p.x - 25, or p.x - 75 when mirrored.
    const float py = _mirrorY ? 1.0f - pivot.y : pivot.y;
    const float left = p.x - px * w;
    // Pivot y counts up from the picture's bottom while draw y grows downwards: py 0 puts the
    // bottom edge at p.y.
    const float top = p.y - (1.0f - py) * h;
    _corners[0] = {left, top};
    _corners[1] = {left + w, top};
    _corners[2] = {left + w, top + h};
    _corners[3] = {left, top + h};
  } else {
    // Corners in the object's own space, before its scale (TransformPoint adds it).
    const float x0 = -pivot.x * size.x, x1 = (1.0f - pivot.x) * size.x;
    const float z0 = -pivot.y * size.y, z1 = (1.0f - pivot.y) * size.y;
    const Vector3 local[4] = {{x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, {x0, 0, z0}};
    float depthSum = 0;
    for (int i = 0; i < 4; ++i) {
      const Vector3 d = view.WorldToDraw(t->TransformPoint(local[i]));
      // One corner outside the depth range rejects the whole quad, leaving the later corners as an
      // earlier pass set them.
      if (d.z < view.nearClip || d.z > view.farClip) {
        _depth = d.z;
        return false;
      }
      _corners[i] = {d.x, d.y};
      depthSum += d.z;
    }
    _depth = depthSum * 0.25f;
    // Negative scales already turned the corners; flips swap the picture.
    _mirrorX = _flipX;
    _mirrorY = _flipY;
  }
  float minX = _corners[0].x, maxX = minX, minY = _corners[0].y, maxY = minY;
  for (int i = 1; i < 4; ++i) {
    minX = std::min(minX, _corners[i].x);
    maxX = std::max(maxX, _corners[i].x);
    minY = std::min(minY, _corners[i].y);
    maxY = std::max(maxY, _corners[i].y);
  }
  const float rx0 = view.pixelRect.x;
  const float rx1 = view.pixelRect.x + view.pixelRect.z;
  // The view's rectangle counts y from the bottom, so it is turned over here: with screenHeight
  // 720, y 0 and height 360, the visible rows are 360 to 720.
  const float ry0 = view.screenHeight - (view.pixelRect.y + view.pixelRect.w);
  const float ry1 = view.screenHeight - view.pixelRect.y;
  // Tests the bounding box, so a turned quad may pass with only its box's empty corner in view.
  return maxX >= rx0 && minX <= rx1 && maxY >= ry0 && minY <= ry1;
}

void SpriteRenderer::Emit(RenderContext& ctx) {
  const Sprite* sprite = GetSprite();
  if (!sprite) return;
  const SpriteLibrary::Textures& tex = ctx.library.PageTextures(sprite->page);
  if (!tex.picture) return;

  float u0 = tex.uOffset + sprite->uv.x * tex.uScale, u1 = tex.uOffset + sprite->uv.z * tex.uScale;
  float v0 = sprite->uv.y, v1 = sprite->uv.w;
  // Swapped before the picture and silhouette mappings are applied to v, so both layers mirror
  // alike.
  if (_mirrorX) std::swap(u0, u1);
  if (_mirrorY) std::swap(v0, v1);

  float r = _color.r, g = _color.g, b = _color.b;
  float damage = 0;
  Color damageColor;
  if (!_material.Floats().empty()) {
    const float frozen = std::clamp(_material.GetFloat(Material::FrozenId()), 0.0f, 1.0f);
    if (frozen > 0) {
      const Color fc = _material.GetColor(Material::FrozenColorId());
      const float f = frozen * fc.a;
      // Moves the multiplier from 1 towards the frozen colour: with f 0.5 and fc.r 0.4, red is
      // multiplied by 0.7.
      r *= 1.0f + (fc.r - 1.0f) * f;
      g *= 1.0f + (fc.g - 1.0f) * f;
      b *= 1.0f + (fc.b - 1.0f) * f;
    }
    damageColor = _material.GetColor(Material::DamageColorId());
    damage = std::clamp(_material.GetFloat(Material::DamageId()), 0.0f, 1.0f) * damageColor.a * Material::FlashStrength();
  }

  const float po = tex.pictureOffset, ps = tex.pictureScale;
  const SDL_FPoint uv[4] = {{u0, v0 * ps + po}, {u1, v0 * ps + po}, {u1, v1 * ps + po}, {u0, v1 * ps + po}};
  ctx.batch.Quad(tex.picture, _corners, uv, ToSdl(r, g, b, _color.a));
  // A flash weaker than one 8-bit alpha step would hardly show, so its second quad is saved.
  if (damage > 1.0f / 255.0f && tex.silhouette) {
    // The silhouette over the picture blends it towards the colour.
    const float so = tex.silhouetteOffset, ss = tex.silhouetteScale;
    const SDL_FPoint suv[4] = {{u0, v0 * ss + so}, {u1, v0 * ss + so}, {u1, v1 * ss + so}, {u0, v1 * ss + so}};
    // Multiplying by the sprite's own alpha makes the flash fade along with it.
    ctx.batch.Quad(tex.silhouette, _corners, suv, ToSdl(damageColor.r, damageColor.g, damageColor.b, damage * _color.a));
  }
}

}  // namespace engine
