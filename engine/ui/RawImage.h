#pragma once
// Draws a whole texture (or the part of it given by uvRect, fractions with
// y up) over its rectangle: a picture file named by content path, or a
// texture set by code, such as a render target that a camera draws into.
// A texture set by code wins over a render texture, which wins over the
// path; neither is owned.

#include <string>

#include <SDL.h>

#include "engine/core/Archive.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
 public:
  void Fields(Archive& a) override;

  SDL_Texture* GetTexture() const { return _texture; }
  void SetTexture(SDL_Texture* texture) { _texture = texture; }
  // A picture a camera draws into (see RenderTexture).
  RenderTexture* GetRenderTexture() const { return _renderTexture.Get(); }
  void SetRenderTexture(AssetRef<RenderTexture> texture) { _renderTexture = std::move(texture); }
  const std::string& GetTexturePath() const { return _path; }
  void SetTexturePath(const std::string& path) { _path = path; }
  // x, y, width, height in fractions of the texture, y up.
  const Vector4& GetUvRect() const { return _uvRect; }
  void SetUvRect(const Vector4& r) { _uvRect = r; }

  void Populate(UIBatch& batch, const GraphicContext& context) override;

 private:
  std::string _path;
  AssetRef<RenderTexture> _renderTexture;
  Vector4 _uvRect{0, 0, 1, 1};
  SDL_Texture* _texture = nullptr;
};

}  // namespace engine
