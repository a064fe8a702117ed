#pragma once
// What interface elements draw with: the renderer of this frame, the sprite
// library, the fonts, the cache of rendered texts and pictures loaded by
// path (raw images). Owned by the UISystem; textures belong to the current
// renderer and are all freed when it changes.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include "engine/ui/DigitAtlas.h"
#include "engine/ui/NumberImageCache.h"
#include "engine/ui/TextTextureCache.h"
#include "engine/ui/UIFontLibrary.h"
#include "engine/ui/UISpriteLibrary.h"

namespace engine {

class UIResources {
 public:
  UIResources() = default;
  ~UIResources();
  UIResources(const UIResources&) = delete;

  SDL_Renderer* Renderer() const { return _renderer; }
  void SetRenderer(SDL_Renderer* renderer);

  UISpriteLibrary& Sprites() { return _sprites; }
  UIFontLibrary& Fonts() { return _fonts; }
  TextTextureCache& TextCache() { return _texts; }
  // A picture file by content path, loaded once per renderer; null when
  // missing (reported once).
  SDL_Texture* ImageTexture(const std::string& path);
  // The digit atlas of a font at a pixel size, made once per renderer; null
  // when the font or the texture cannot be had (reported once).
  DigitAtlas* Digits(const std::string& font, int pixelSize);
  // The whole number images composed from an atlas of Digits, made on
  // first use; null when its texture cannot be had. Caches of atlases not
  // drawn with for a while are dropped, a few are kept (a window being
  // resized goes through many sizes).
  NumberImageCache* NumberImages(const DigitAtlas* atlas);

  // Off: every text is rendered again each frame into a texture of its own,
  // as a naive interface would (the reference of the cache's benchmark).
  void SetTextCaching(bool on) {
    _textCaching = on;
    _texts.SetPacking(on);
    _texts.Clear();
  }
  bool TextCaching() const { return _textCaching; }

  int64_t Frame() const { return _frame; }
  void SetFrame(int64_t frame) { _frame = frame; }
  // Ends a drawn frame: idle texts are freed (all of them without caching).
  void EndFrame();

 private:
  void ReleaseTextures();

  SDL_Renderer* _renderer = nullptr;
  UISpriteLibrary _sprites;
  UIFontLibrary _fonts;
  TextTextureCache _texts;
  std::map<std::string, SDL_Texture*> _images;
  std::map<std::pair<std::string, int>, std::unique_ptr<DigitAtlas>> _digits;  // null: failed
  struct NumberImagesOf {
    const DigitAtlas* atlas;
    std::unique_ptr<NumberImageCache> cache;  // null: failed
    int64_t lastUsed;
  };
  std::vector<NumberImagesOf> _numberImages;
  bool _textCaching = true;
  int64_t _frame = 0;
};

}  // namespace engine
