#pragma once
// Finds sprites by name and owns their textures. Names take three forms:
//   "heroes/knight/idle_0"        a frame of any atlas under sprites/
//   "units:heroes/knight/idle_0"  a frame of the atlas sprites/units.json
//   "sprites/marker.png"          a whole PNG file (pivot at its centre)
// Atlas indexes are read from the content folders of the asset database (or
// the roots given here) when first needed. Textures are made only once a
// renderer is set, so the same names resolve in headless tests that never
// draw. A missing name is reported once and then resolves to null.

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/AtlasIndex.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteLibrary {
 public:
  SpriteLibrary();
  ~SpriteLibrary();
  SpriteLibrary(const SpriteLibrary&) = delete;
  SpriteLibrary& operator=(const SpriteLibrary&) = delete;

  // The library of the running game (the last one made), or null.
  static SpriteLibrary* Current();

  // Content folders searched in order; empty: those of AssetDatabase::Current().
  void SetRoots(std::vector<std::string> roots) { _roots = std::move(roots); }
  // Textures are made for this renderer (null: none are made). Changing it
  // drops the textures made for the old one.
  void SetRenderer(SDL_Renderer* renderer);
  SDL_Renderer* Renderer() const { return _renderer; }
  // Use the atlases' double-size pages (for large screens), from now on.
  void SetHighResolution(bool high) { _highResolution = high; }

  const Sprite* Find(std::string_view name);
  // Frame names of an atlas animation ("units:heroes/knight/walk" or
  // "heroes/knight/walk"), with their rate and looping; nullopt if unknown.
  struct Animation {
    std::vector<std::string> frames;
    float fps = 10;
    bool loop = true;
  };
  std::optional<Animation> FindAnimation(std::string_view name);

  // The textures of a page, made on first use (all null without a
  // renderer). A sprite's uv maps onto the picture with u * uScale +
  // uOffset and v * pictureScale + pictureOffset, and onto its silhouette
  // with the same u and v * silhouetteScale + silhouetteOffset. The pages of
  // the atlases known at the first use share one texture, a sheet, when the
  // renderer takes a texture that large: sprites of every page then go out
  // in the same draw calls.
  struct Textures {
    SDL_Texture* picture = nullptr;
    SDL_Texture* silhouette = nullptr;  // usually the same texture as the picture
    float uScale = 1;
    float uOffset = 0;
    float pictureScale = 1;
    float pictureOffset = 0;
    float silhouetteScale = 1;
    float silhouetteOffset = 0;
    // A texel of the picture texture that is opaque white (inside some
    // sprite's silhouette), so that untextured shapes can share the page's
    // draw calls; x < 0: none.
    SDL_FPoint white{-1, -1};
  };
  const Textures& PageTextures(int page);
  // The textures of a page if they have been made, or null (makes nothing).
  const Textures* MadePageTextures(int page) const {
    return page >= 0 && page < static_cast<int>(_pages.size()) && _pages[page].made ? &_pages[page].textures : nullptr;
  }
  // Pictures made in code (tests, generated markers): copies the RGBA
  // surface into a page of its own and names it.
  const Sprite* AddSurface(const std::string& name, SDL_Surface* surface, Vector2 pivot = {0.5f, 0.5f});

  // Forgets every sprite and destroys the textures.
  void Clear();
  // Changes whenever sprites handed out before may have gone (Clear, a new
  // library); unique over all libraries, so a cached pointer can be checked.
  uint64_t Generation() const { return _generation; }
  size_t PageCount() const { return _pages.size(); }

 private:
  struct Page {
    std::string file;         // full path of the 1x image ("" for surfaces)
    std::string file2x;       // full path of the 2x image, if any
    SDL_Surface* surface = nullptr;  // pictures made in code, kept to remake textures
    Textures textures;
    int width = 0, height = 0;  // 1x pixels
    bool made = false;          // textures made (or their making failed, once)
    bool inSheet = false;       // its picture is the shared sheet
  };
  struct Atlas {
    std::string name;
    std::optional<AtlasIndex> index;
    int firstPage = 0;
  };

  std::vector<std::string> Roots() const;
  std::string FullPath(const std::string& contentPath) const;
  Atlas* LoadAtlas(const std::string& name);
  void LoadAllAtlases();
  const Sprite* MakeFrameSprite(Atlas& atlas, const SpriteFrame& frame, const std::string& key);
  const Sprite* MakeFileSprite(const std::string& path);
  bool MakeTexture(int pageIndex);
  // Puts every file page known into one texture (see Textures); false, and
  // nothing made, when they do not fit the renderer's largest texture.
  bool MakeSheet();
  void Missing(std::string_view name, const std::string& why);

  std::vector<std::string> _roots;
  SDL_Renderer* _renderer = nullptr;
  bool _highResolution = false;
  bool _scannedAll = false;
  bool _sheetTried = false;
  SDL_Texture* _sheet = nullptr;
  std::vector<Page> _pages;
  std::unordered_map<std::string, std::unique_ptr<Atlas>> _atlases;
  std::unordered_map<std::string, std::unique_ptr<Sprite>> _sprites;  // by the name asked for
  std::unordered_map<std::string, bool> _missing;
  SpriteLibrary* _previous = nullptr;
  uint64_t _generation = 0;
};

}  // namespace engine
