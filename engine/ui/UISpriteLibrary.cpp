/*
 * Finds sprites by name in the atlas indexes under each root's sprites folder and loads their page
 * textures on demand. The folders are read on the first Find after SetRoots, which fills _atlases
 * and _byName; Texture then uses the atlas and page numbers stored in a sprite. Textures belong to
 * one renderer at a time and are dropped when another is passed in.
 */
#include "engine/ui/UISpriteLibrary.h"

#include <SDL_image.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {

UISpriteLibrary::UISpriteLibrary() = default;

UISpriteLibrary::~UISpriteLibrary() { ReleaseTextures(); }

void UISpriteLibrary::SetRoots(std::vector<std::string> roots) {
  // Unchanged roots keep the scan, and with it the sprite pointers Find has given out. Past this
  // point those pointers are dead, and the new generation number marks the change.
  if (roots == _roots && _scanned) return;
  _roots = std::move(roots);
  _scanned = false;
  ReleaseTextures();
  _atlases.clear();
  _byName.clear();
  ++_generation;
}

void UISpriteLibrary::EnsureScanned() {
  if (_scanned) return;
  // Set before the work, so a missing folder or a bad index is not tried again until the roots
  // change.
  _scanned = true;
  namespace fs = std::filesystem;
  for (const std::string& root : _roots) {
    std::error_code ec;
    const fs::path folder = fs::path(root) / "sprites";
    if (!fs::is_directory(folder, ec)) continue;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());  // the same order on every machine
    for (const fs::path& file : files) {
      std::string error;
      auto index = AtlasIndex::Load(file.string(), error);
      if (!index) {
        Log::Error("interface sprites: " + error);
        continue;
      }
      const int atlas = static_cast<int>(_atlases.size());
      // Each index has its own allocation, so the frame pointers taken below stay valid while
      // _atlases grows.
      _atlases.push_back(std::make_unique<AtlasIndex>(std::move(*index)));
      const AtlasIndex& a = *_atlases.back();
      for (const SpriteFrame& f : a) {
        // Texture indexes the pages with this number unchecked and relies on bad ones being
        // dropped here.
        if (f.page < 0 || f.page >= static_cast<int>(a.Pages().size())) continue;
        const AtlasPage& page = a.Pages()[f.page];
        UISprite s;
        s.frame = &f;
        s.atlas = atlas;
        s.size = Vector2(f.rect.w, f.rect.h);
        s.border = Vector4(f.slice[0], f.slice[1], f.slice[2], f.slice[3]);
        // The lower bound of 1 avoids dividing by zero, and the float type keeps the divisions
        // below from being whole-number ones.
        const float pw = std::max(page.width, 1), ph = std::max(page.height, 1);
        // Pages are stored top row first; the sprite's lower edge is its y + h.
        s.uvMin = Vector2(f.rect.x / pw, (f.rect.y + f.rect.h) / ph);
        s.uvMax = Vector2((f.rect.x + f.rect.w) / pw, f.rect.y / ph);
        // The first root (authored content) wins over the generated one.
        _byName.emplace(f.name, s);
      }
    }
  }
  ++_generation;
}

const UISprite* UISpriteLibrary::Find(std::string_view name) {
  EnsureScanned();
  auto it = _byName.find(std::string(name));
  return it == _byName.end() ? nullptr : &it->second;
}

// The sprite must come from the current scan, since its atlas number is an index into _atlases.
SDL_Texture* UISpriteLibrary::Texture(SDL_Renderer* renderer, const UISprite& sprite, bool hiDpi) {
  if (!renderer || !sprite.frame) return nullptr;
  if (renderer != _renderer) {
    ReleaseTextures();
    _renderer = renderer;
  }
  const auto key = std::make_tuple(sprite.atlas, sprite.frame->page, hiDpi);
  auto it = _textures.find(key);
  if (it != _textures.end()) {
    // A null stored for the 2x page means its load failed, so the 1x page is used. The repeated
    // call passes false and cannot come back here.
    if (!it->second && hiDpi) return Texture(renderer, sprite, false);
    return it->second;
  }
  const AtlasPage& page = _atlases[sprite.atlas]->Pages()[sprite.frame->page];
  const std::string& file = hiDpi && !page.image2x.empty() ? page.image2x : page.image;
  SDL_Texture* tex = IMG_LoadTexture(renderer, file.c_str());
  if (!tex && hiDpi) {
    Log::Error("interface sprites: cannot load " + file + ": " + IMG_GetError() + "; using the 1x page");
    _textures[key] = nullptr;
    return Texture(renderer, sprite, false);
  }
  if (!tex) {
    Log::Error("interface sprites: cannot load " + file + ": " + IMG_GetError());
  } else {
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    int w = 0, h = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
    // Counts 4 bytes a pixel and adds half a megabyte before the shift, to round to the nearest:
    // 2048 x 2048 gives 16. The wide type keeps large pages from overflowing int.
    Log::Info("texture: interface page " + std::filesystem::path(file).filename().string() + " " + std::to_string(w) +
              "x" + std::to_string(h) + " (" + std::to_string((static_cast<long long>(w) * h * 4 + (1 << 19)) >> 20) +
              " MB)");
  }
  // A failed 1x page is stored as null too, so its error is logged once until the textures are
  // released.
  _textures[key] = tex;
  return tex;
}

void UISpriteLibrary::ReleaseTextures() {
  for (auto& [key, tex] : _textures) {
    if (tex) SDL_DestroyTexture(tex);
  }
  _textures.clear();
  // With no renderer remembered, the next Texture call adopts the one it is given.
  _renderer = nullptr;
}

}  // namespace engine
