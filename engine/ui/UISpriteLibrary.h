#pragma once
// The sprites the interface can name: every atlas index that the content
// build wrote under "sprites/" of the content roots, looked up by frame name
// ("ui/panel", "icons/weapons/sword"), and the page textures, loaded with
// SDL_image on first use for one renderer at a time. Pages come at 1x and 2x;
// screens that draw a canvas unit larger than 1.25 pixels use the 2x page,
// which has the same layout, so texture coordinates do not change.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/core/Math.h"
#include "engine/render/AtlasIndex.h"

namespace engine {

// One frame as the interface uses it.
struct UISprite {
  const SpriteFrame* frame = nullptr;
  int atlas = 0;              // index into the library's atlases
  Vector2 size;               // 1x pixels = canvas units
  Vector4 border;             // nine-slice left, bottom, right, top in canvas units
  Vector2 uvMin, uvMax;       // texture coordinates of the lower-left and upper-right corners
};

class UISpriteLibrary {
 public:
  UISpriteLibrary();
  ~UISpriteLibrary();

  // Content roots whose "sprites/" folders hold the atlas indexes; the
  // indexes are read at the first lookup after this.
  void SetRoots(std::vector<std::string> roots);
  // The sprite of that frame name, or null.
  const UISprite* Find(std::string_view name);
  // Bumped whenever the set of sprites changes, so that holders of a
  // UISprite pointer know to look it up again.
  uint32_t Generation() const { return _generation; }

  // The page texture of a sprite for a renderer; null when the picture
  // cannot be loaded (reported once).
  SDL_Texture* Texture(SDL_Renderer* renderer, const UISprite& sprite, bool hiDpi);
  // Frees every texture (the renderer is going away).
  void ReleaseTextures();

  size_t SpriteCount() { EnsureScanned(); return _byName.size(); }

 private:
  void EnsureScanned();

  std::vector<std::string> _roots;
  bool _scanned = false;
  uint32_t _generation = 1;
  std::vector<std::unique_ptr<AtlasIndex>> _atlases;
  std::unordered_map<std::string, UISprite> _byName;
  SDL_Renderer* _renderer = nullptr;
  // (atlas, page, 2x) -> texture; null entries mark pictures that failed.
  std::map<std::tuple<int, int, bool>, SDL_Texture*> _textures;
};

}  // namespace engine
