#include "engine/ui/UIResources.h"

#include <SDL_image.h>

#include "engine/core/Log.h"

namespace engine {

UIResources::~UIResources() { ReleaseTextures(); }

void UIResources::SetRenderer(SDL_Renderer* renderer) {
  if (renderer == _renderer) return;
  ReleaseTextures();
  _renderer = renderer;
}

void UIResources::ReleaseTextures() {
  _sprites.ReleaseTextures();
  _texts.Clear();
  for (auto& [path, tex] : _images) {
    if (tex) SDL_DestroyTexture(tex);
  }
  _images.clear();
  _digits.clear();
}

DigitAtlas* UIResources::Digits(const std::string& font, int pixelSize) {
  if (!_renderer) return nullptr;
  const auto key = std::make_pair(font, pixelSize);
  auto it = _digits.find(key);
  if (it != _digits.end()) return it->second.get();
  auto atlas = std::make_unique<DigitAtlas>();
  if (!atlas->Build(_fonts.Get(font, pixelSize), _renderer)) {
    Log::Error("digit atlas: nothing to draw numbers with in \"" + font + "\" at " + std::to_string(pixelSize) + " px");
    atlas.reset();
  }
  return _digits.emplace(key, std::move(atlas)).first->second.get();
}

SDL_Texture* UIResources::ImageTexture(const std::string& path) {
  if (!_renderer || path.empty()) return nullptr;
  auto it = _images.find(path);
  if (it != _images.end()) return it->second;
  const std::string file = UIFontLibrary::Resolve(path);
  SDL_Texture* tex = file.empty() ? nullptr : IMG_LoadTexture(_renderer, file.c_str());
  if (!tex) {
    Log::Error("raw image: cannot load \"" + path + "\"" + (file.empty() ? " (in no content folder)" : ": " + std::string(IMG_GetError())));
  } else {
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  }
  _images[path] = tex;
  return tex;
}

void UIResources::EndFrame() {
  if (_textCaching) {
    _texts.EndFrame(_frame);
  } else {
    _texts.Clear();
  }
}

}  // namespace engine
