/*
 * Draws one textured quad over the element's rectangle, mapping its corners to the screen and
 * flipping uvRect to match the texture's row order.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/UIBatch.h"
#include "engine/ui/UIResources.h"

namespace engine {

// A texture set through SetTexture is not archived, so it must be set again by code after loading.
void RawImage::Fields(Archive& a) {
  Graphic::Fields(a);
  a.Field("texture", _path);
  a.Field("renderTexture", _renderTexture);
  a.Field("uvRect", _uvRect);
}

void RawImage::Populate(UIBatch& batch, const GraphicContext& ctx) {
  const Rect& r = ctx.rect;
  if (r.width <= 0 || r.height <= 0) return;
  SDL_Texture* tex = _texture;
  if (!tex && _renderTexture) {
    tex = _renderTexture->Texture();
    if (!tex) return;  // nothing drawn into it yet
  }
  if (!tex && !_path.empty() && ctx.resources) tex = ctx.resources->ImageTexture(_path);
  const glm::mat4& m = ctx.toScreen;
  auto map = [&](float x, float y) { return Vector2(m * glm::vec4(x, y, 0.0f, 1.0f)); };
  const Vector2 corners[4] = {map(r.XMin(), r.YMin()), map(r.XMin(), r.YMax()), map(r.XMax(), r.YMax()),
                              map(r.XMax(), r.YMin())};
  // Texture rows run downwards, uvRect upwards.
  const float u0 = _uvRect.x, u1 = _uvRect.x + _uvRect.z;
  // A uvRect with y 0.25 and height 0.5 gives v0 = 0.75 at the bottom edge and v1 = 0.25 at the
  // top.
  const float v0 = 1.0f - _uvRect.y, v1 = 1.0f - (_uvRect.y + _uvRect.w);
  const Vector2 uvs[4] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
  batch.AddQuad(tex, corners, uvs, UIBatch::ToSDL(ctx.color));
}

}  // namespace engine
