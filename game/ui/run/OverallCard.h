#pragma once
// Marks one card of the victory screen's overview; it holds the picture the
// card shows when that picture is a camera's render texture.

#include "engine/core/Component.h"
#include "engine/render/RenderTexture.h"

class OverallCard : public engine::Component {
 public:
  void Fields(engine::Archive& a) override { a.Field("_renderTexture", _renderTexture); }

  engine::RenderTexture* RenderTexture() const { return _renderTexture.Get(); }
  void SetRenderTexture(engine::AssetRef<engine::RenderTexture> texture) { _renderTexture = std::move(texture); }

 private:
  engine::AssetRef<engine::RenderTexture> _renderTexture;
};
