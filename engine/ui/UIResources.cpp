/*
 * Loads or builds the textures that interface elements draw with and keeps them for the current
 * renderer. Lookups also store failures as null, so a missing picture or font is neither retried
 * nor logged again until ReleaseTextures empties the maps. Number images build on the atlases from
 * Digits, which in turn take their font from the font library.
 */
#include "engine/ui/UIResources.h"

#include <SDL_image.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

UIResources::~UIResources() { ReleaseTextures(); }

void UIResources::SetRenderer(SDL_Renderer* renderer) {
  if (renderer == _renderer) return;
  // The old renderer must still exist here, because SDL frees a renderer's textures along with it
  // and the pointers kept here would dangle.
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
  // These entries hold bare pointers into _digits, so both are emptied together; otherwise a new
  // atlas at a reused address could match an old cache.
  _numberImages.clear();
  _digits.clear();
}

NumberImageCache* UIResources::NumberImages(const DigitAtlas* atlas) {
  if (!_renderer || !atlas) return nullptr;
  for (NumberImagesOf& n : _numberImages) {
    if (n.atlas != atlas) continue;
    n.lastUsed = _frame;
    return n.cache.get();
  }
  // Each cache is a texture of a few MB: keep those of a few atlases.
  constexpr size_t kKept = 2;
  if (_numberImages.size() >= kKept) {
    auto oldest = std::min_element(_numberImages.begin(), _numberImages.end(),
                                   [](const NumberImagesOf& a, const NumberImagesOf& b) { return a.lastUsed < b.lastUsed; });
    // One drawn with in this frame may have vertices waiting for the flush.
    if (oldest->lastUsed < _frame) _numberImages.erase(oldest);
  }
  auto cache = std::make_unique<NumberImageCache>();
  if (!cache->Build(*atlas, _renderer)) cache.reset();
  // The cache sits behind a unique_ptr, so the returned pointer survives growth of the vector, but
  // not a later eviction or renderer change.
  _numberImages.push_back({atlas, std::move(cache), _frame});
  return _numberImages.back().cache.get();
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
