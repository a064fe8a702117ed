/*
 * Finds sprites and animations by name and makes the GPU textures of the pages they lie on. Names
 * are resolved through atlases, picture files or surfaces handed in, and the results, failures
 * included, are cached until Clear. Finding needs no renderer; textures are made when PageTextures
 * is first asked after SetRenderer, at first as one sheet for many pages and otherwise page by
 * page. A sprite refers to its page by index, so pages are only appended until Clear empties them
 * together with the sprites.
 */
#include "engine/render/SpriteLibrary.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "engine/core/GameObject.h"  // complete before Archive.h reads object references
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

SpriteLibrary* g_current = nullptr;
// One counter for all libraries, so a library made later does not repeat a number that an earlier
// one had.
uint64_t g_generations = 0;

// Transparent rows between a picture and its silhouette, so that filtering
// at the picture's bottom edge never reaches into the silhouette.
constexpr int kSeam = 4;

// A pixel whose 3x3 neighbourhood is opaque (its silhouette there is opaque
// white, also when filtered), or (-1, -1).
SDL_Point OpaqueTexel(SDL_Surface* rgba) {
  SDL_LockSurface(rgba);
  const auto* px = static_cast<const uint8_t*>(rgba->pixels);
  auto alpha = [&](int x, int y) { return px[static_cast<size_t>(y) * rgba->pitch + x * 4 + 3]; };
  SDL_Point found{-1, -1};
  // The outermost rows and columns are skipped because they lack a full neighbourhood, so a
  // picture less than three pixels wide or high gives (-1, -1).
  for (int y = 1; y + 1 < rgba->h && found.x < 0; ++y) {
    for (int x = 1; x + 1 < rgba->w; ++x) {
      bool opaque = true;
      for (int dy = -1; dy <= 1 && opaque; ++dy) {
        for (int dx = -1; dx <= 1 && opaque; ++dx) opaque = alpha(x + dx, y + dy) == 255;
      }
      if (opaque) {
        found = {x, y};
        break;
      }
    }
  }
  SDL_UnlockSurface(rgba);
  return found;
}

bool EndsWithPng(std::string_view name) {
  if (name.size() < 4) return false;
  std::string ext(name.substr(name.size() - 4));
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".png";
}

// A copy of the picture with its silhouette stacked below it (or, when
// silhouetteOnly, the silhouette alone). Null on failure.
SDL_Surface* BuildPage(SDL_Surface* rgba, bool stacked, bool silhouetteOnly) {
  const int w = rgba->w;
  const int h = rgba->h;
  // A picture 100 rows high makes a surface of 204: the picture in rows 0 to 99, the seam in 100
  // to 103 and the silhouette in 104 to 203.
  const int height = stacked ? 2 * h + kSeam : h;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!out) return nullptr;
  // Zero is transparent black, which the seam rows keep, as nothing below writes to them.
  SDL_memset(out->pixels, 0, static_cast<size_t>(out->pitch) * height);
  SDL_LockSurface(rgba);
  auto* src = static_cast<const uint8_t*>(rgba->pixels);
  auto* dst = static_cast<uint8_t*>(out->pixels);
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = src + static_cast<size_t>(y) * rgba->pitch;
    // Copied row by row, since the two surfaces may have different pitches.
    if (!silhouetteOnly) std::memcpy(dst + static_cast<size_t>(y) * out->pitch, s, static_cast<size_t>(w) * 4);
    if (stacked || silhouetteOnly) {
      const int row = silhouetteOnly ? y : y + h + kSeam;
      uint8_t* d = dst + static_cast<size_t>(row) * out->pitch;
      for (int x = 0; x < w; ++x) {
        d[x * 4 + 0] = 255;
        d[x * 4 + 1] = 255;
        d[x * 4 + 2] = 255;
        d[x * 4 + 3] = s[x * 4 + 3];
      }
    }
  }
  SDL_UnlockSurface(rgba);
  return out;
}

SDL_Texture* ToTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface);
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  }
  return t;
}

}  // namespace

// The newest library becomes the current one and remembers the one before it, which the destructor
// puts back if this one is still current.
SpriteLibrary::SpriteLibrary() : _previous(g_current), _generation(++g_generations) { g_current = this; }

SpriteLibrary::~SpriteLibrary() {
  Clear();
  if (g_current == this) g_current = _previous;
}

SpriteLibrary* SpriteLibrary::Current() { return g_current; }

std::vector<std::string> SpriteLibrary::Roots() const {
  // Roots set on the library itself replace those of the asset database; the two lists are not
  // joined.
  if (!_roots.empty()) return _roots;
  if (AssetDatabase* db = AssetDatabase::Current()) return db->Roots();
  return {};
}

std::string SpriteLibrary::FullPath(const std::string& contentPath) const {
  // Refuses an empty path, one that starts with a slash and one with two dots anywhere, even
  // inside a file name. Otherwise the first root that has the file wins, and an empty string means
  // that it was not found.
  if (contentPath.empty() || contentPath[0] == '/' || contentPath.find("..") != std::string::npos) return {};
  for (const auto& root : Roots()) {
    fs::path p = fs::path(root) / contentPath;
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return p.string();
  }
  return {};
}

void SpriteLibrary::SetRenderer(SDL_Renderer* renderer) {
  if (renderer == _renderer) return;
  for (Page& p : _pages) {
    // Pages in the sheet only borrow its texture, which is destroyed once after the loop. A page
    // with its silhouette stacked has the same texture in both fields, hence the comparison before
    // the silhouette is destroyed.
    if (!p.inSheet) {
      if (p.textures.silhouette && p.textures.silhouette != p.textures.picture) SDL_DestroyTexture(p.textures.silhouette);
      if (p.textures.picture) SDL_DestroyTexture(p.textures.picture);
    }
    p.textures = Textures{};
    // Marks the page as not made, so that PageTextures builds it again for the next renderer.
    p.made = false;
    p.inSheet = false;
  }
  if (_sheet) SDL_DestroyTexture(_sheet);
  _sheet = nullptr;
  _sheetTried = false;
  _renderer = renderer;
}

void SpriteLibrary::Clear() {
  // Has to run while the pages still exist, because it finds the textures to destroy through them.
  // It also leaves the library without a renderer, so textures need a new SetRenderer afterwards.
  SetRenderer(nullptr);
  for (Page& p : _pages) {
    if (p.surface) SDL_FreeSurface(p.surface);
  }
  _pages.clear();
  _atlases.clear();
  _sprites.clear();
  _missing.clear();
  _scannedAll = false;
  _generation = ++g_generations;
}

void SpriteLibrary::Missing(std::string_view name, const std::string& why) {
  // Only the first failure of a name is logged; Find also looks here to avoid searching the disk
  // again.
  auto [it, fresh] = _missing.emplace(std::string(name), true);
  if (fresh) Log::Error("sprite \"" + std::string(name) + "\": " + why);
}

SpriteLibrary::Atlas* SpriteLibrary::LoadAtlas(const std::string& name) {
  auto it = _atlases.find(name);
  // An entry without an index records a load that failed, so the file is not read again until
  // Clear.
  if (it != _atlases.end()) return it->second->index ? it->second.get() : nullptr;
  auto atlas = std::make_unique<Atlas>();
  atlas->name = name;
  const std::string file = FullPath("sprites/" + name + ".json");
  Atlas* raw = atlas.get();
  // Stored before the load is tried, so that a failure is remembered too. The raw pointer stays
  // good because the map takes over the same object.
  _atlases[name] = std::move(atlas);
  if (file.empty()) {
    Log::Error("sprite atlas sprites/" + name + ".json is not in the content folders");
    return nullptr;
  }
  std::string error;
  raw->index = AtlasIndex::Load(file, error);
  if (!raw->index) {
    Log::Error(error);
    return nullptr;
  }
  // An atlas has its pages in one run. If three pages exist already, an atlas of two gets 3 and 4,
  // and a frame on its page 1 lies on library page 4.
  raw->firstPage = static_cast<int>(_pages.size());
  for (const AtlasPage& p : raw->index->Pages()) {
    Page page;
    page.file = p.image;
    page.file2x = p.image2x;
    page.width = p.width;
    page.height = p.height;
    _pages.push_back(std::move(page));
  }
  return raw;
}

void SpriteLibrary::LoadAllAtlases() {
  if (_scannedAll) return;
  _scannedAll = true;
  std::vector<std::string> names;
  for (const auto& root : Roots()) {
    std::error_code ec;
    const fs::path dir = fs::path(root) / "sprites";
    if (!fs::is_directory(dir, ec)) continue;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
      if (e.is_regular_file() && e.path().extension() == ".json") names.push_back(e.path().stem().string());
    }
  }
  // Sorted because directory order is not fixed, and page numbers follow the order of loading. A
  // name found under two roots is loaded once, from the first root that has it.
  std::sort(names.begin(), names.end());
  for (const auto& n : names) LoadAtlas(n);
}

const Sprite* SpriteLibrary::MakeFrameSprite(Atlas& atlas, const SpriteFrame& frame, const std::string& key) {
  const Page& page = _pages[atlas.firstPage + frame.page];
  auto s = std::make_unique<Sprite>();
  s->name = key;
  s->page = atlas.firstPage + frame.page;
  // At least 1, so that a page of size zero does not divide by zero.
  const float w = static_cast<float>(std::max(1, page.width));
  const float h = static_cast<float>(std::max(1, page.height));
  // On a 256x128 page, a frame at 64, 32 of size 64x32 gets 0.25, 0.25, 0.5, 0.5. Being fractions
  // of the page, these also fit its 2x picture.
  s->uv = Vector4(frame.rect.x / w, frame.rect.y / h, (frame.rect.x + frame.rect.w) / w,
                  (frame.rect.y + frame.rect.h) / h);
  s->size = Vector2(static_cast<float>(frame.rect.w), static_cast<float>(frame.rect.h));
  s->pivot = Vector2(frame.pivot[0], frame.pivot[1]);
  const Sprite* raw = s.get();
  _sprites[key] = std::move(s);
  return raw;
}

const Sprite* SpriteLibrary::MakeFileSprite(const std::string& path) {
  const std::string file = FullPath(path);
  if (file.empty()) {
    Missing(path, "the file is not in the content folders");
    return nullptr;
  }
  // The size is needed even without a renderer (bounds, visibility).
  SDL_Surface* img = IMG_Load(file.c_str());
  if (!img) {
    Missing(path, std::string("cannot read the picture: ") + IMG_GetError());
    return nullptr;
  }
  Page page;
  page.file = file;
  page.width = img->w;
  page.height = img->h;
  // Only the size was wanted here; MakeTexture or MakeSheet reads the file again when a texture is
  // needed. The sprite keeps the default uv and pivot, the whole page and its middle.
  SDL_FreeSurface(img);
  _pages.push_back(std::move(page));
  auto s = std::make_unique<Sprite>();
  s->name = path;
  s->page = static_cast<int>(_pages.size()) - 1;
  s->size = Vector2(static_cast<float>(_pages.back().width), static_cast<float>(_pages.back().height));
  const Sprite* raw = s.get();
  _sprites[path] = std::move(s);
  return raw;
}

const Sprite* SpriteLibrary::Find(std::string_view name) {
  if (name.empty()) return nullptr;
  const std::string key(name);
  // Tries the cheap answers first, known sprites and known failures. Then a name ending in .png is
  // a file, one with a colon names its atlas, and any other is looked for in every atlas.
  if (auto it = _sprites.find(key); it != _sprites.end()) return it->second.get();
  if (_missing.count(key)) return nullptr;

  if (EndsWithPng(name)) return MakeFileSprite(key);

  const size_t colon = name.find(':');
  if (colon != std::string_view::npos) {
    const std::string atlasName(name.substr(0, colon));
    const std::string_view frameName = name.substr(colon + 1);
    Atlas* atlas = LoadAtlas(atlasName);
    if (!atlas) {
      Missing(name, "its atlas \"" + atlasName + "\" cannot be read");
      return nullptr;
    }
    const SpriteFrame* f = atlas->index->Find(frameName);
    if (!f) {
      Missing(name, "the atlas \"" + atlasName + "\" has no such frame");
      return nullptr;
    }
    return MakeFrameSprite(*atlas, *f, key);
  }

  LoadAllAtlases();
  std::vector<std::string> names;
  for (auto& [n, a] : _atlases) names.push_back(n);
  std::sort(names.begin(), names.end());
  for (const auto& n : names) {
    Atlas& a = *_atlases[n];
    if (!a.index) continue;
    // When several atlases have the frame, the first by name wins. The sprite is cached under the
    // name as asked, so the same frame asked for with its atlas prefix is a separate Sprite.
    if (const SpriteFrame* f = a.index->Find(name)) return MakeFrameSprite(a, *f, key);
  }
  Missing(name, "no atlas under sprites/ has such a frame");
  return nullptr;
}

std::optional<SpriteLibrary::Animation> SpriteLibrary::FindAnimation(std::string_view name) {
  std::string prefix;
  std::string_view anim = name;
  std::vector<Atlas*> atlases;
  const size_t colon = name.find(':');
  if (colon != std::string_view::npos) {
    prefix = std::string(name.substr(0, colon + 1));
    anim = name.substr(colon + 1);
    if (Atlas* a = LoadAtlas(std::string(name.substr(0, colon)))) atlases.push_back(a);
  } else {
    LoadAllAtlases();
    std::vector<std::string> names;
    for (auto& [n, a] : _atlases) names.push_back(n);
    std::sort(names.begin(), names.end());
    for (const auto& n : names) {
      if (_atlases[n]->index) atlases.push_back(_atlases[n].get());
    }
  }
  for (Atlas* a : atlases) {
    if (const SpriteAnimation* sa = a->index->FindAnimation(anim)) {
      Animation out;
      out.fps = sa->fps;
      out.loop = sa->loop;
      // The frames are returned as names for Find, and they keep the atlas prefix of the request
      // so that they are looked up in the same atlas.
      for (int i = 0; i < sa->frames; ++i) out.frames.push_back(prefix + sa->FrameName(i));
      return out;
    }
  }
  return std::nullopt;
}

const Sprite* SpriteLibrary::AddSurface(const std::string& name, SDL_Surface* surface, Vector2 pivot) {
  if (!surface) return nullptr;
  // The library keeps a converted copy of its own; the caller's surface is neither kept nor freed.
  SDL_Surface* copy = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!copy) {
    Log::Error("sprite \"" + name + "\": " + SDL_GetError());
    return nullptr;
  }
  Page page;
  page.surface = copy;
  page.width = copy->w;
  page.height = copy->h;
  _pages.push_back(std::move(page));
  auto s = std::make_unique<Sprite>();
  s->name = name;
  s->page = static_cast<int>(_pages.size()) - 1;
  s->size = Vector2(static_cast<float>(copy->w), static_cast<float>(copy->h));
  s->pivot = pivot;
  const Sprite* raw = s.get();
  // The assignment below destroys the old Sprite, so pointers to it end here. The new generation
  // number shows that cached sprites are out of date.
  if (_sprites.count(name)) _generation = ++g_generations;  // the old picture goes
  _sprites[name] = std::move(s);
  _missing.erase(name);
  return raw;
}

bool SpriteLibrary::MakeTexture(int index) {
  Page& page = _pages[index];
  SDL_Surface* loaded = nullptr;
  // A page made from a surface keeps that surface, so its texture can be made again for another
  // renderer. A page from a file is read each time, at 2x only if that is switched on and the file
  // exists.
  SDL_Surface* source = page.surface;
  if (!source) {
    const std::string& file = (_highResolution && !page.file2x.empty() && fs::exists(page.file2x)) ? page.file2x : page.file;
    loaded = IMG_Load(file.c_str());
    if (!loaded) {
      Log::Error("cannot read the sprite page " + file + ": " + IMG_GetError());
      return false;
    }
    source = loaded;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0);
  if (loaded) SDL_FreeSurface(loaded);
  if (!rgba) return false;

  SDL_RendererInfo info{};
  SDL_GetRendererInfo(_renderer, &info);
  const int needed = 2 * rgba->h + kSeam;
  // A limit of 0 means that the renderer states none. With a limit of 4096, a picture 2048 rows
  // high needs 4100 and gets two textures instead.
  const bool stacked = info.max_texture_height == 0 || needed <= info.max_texture_height;
  Textures t;
  if (SDL_Surface* combined = BuildPage(rgba, stacked, false)) {
    t.picture = ToTexture(_renderer, combined);
    SDL_FreeSurface(combined);
  }
  if (stacked) {
    const float total = static_cast<float>(needed);
    const SDL_Point white = OpaqueTexel(rgba);
    if (white.x >= 0) {
      // The half pixel aims at the texel's centre, and the added height and seam move it from the
      // picture into the silhouette, where it is opaque white.
      t.white = SDL_FPoint{(white.x + 0.5f) / rgba->w, (white.y + rgba->h + kSeam + 0.5f) / total};
    }
    t.silhouette = t.picture;
    // Scale and offset place the page's 0 to 1 within the stacked texture. For 100 rows out of 204
    // both scales are about 0.49 and the silhouette starts at 104 / 204, about 0.51.
    t.pictureScale = rgba->h / total;
    t.silhouetteScale = rgba->h / total;
    t.silhouetteOffset = (rgba->h + kSeam) / total;
  } else if (SDL_Surface* sil = BuildPage(rgba, false, true)) {
    // Too tall for one texture: tinted sprites of this page break batches.
    t.silhouette = ToTexture(_renderer, sil);
    SDL_FreeSurface(sil);
  }
  SDL_FreeSurface(rgba);
  if (!t.picture) {
    Log::Error(std::string("cannot make a sprite texture: ") + SDL_GetError());
    // The silhouette may have been made although the picture failed, and nothing else would hold
    // it.
    if (t.silhouette) SDL_DestroyTexture(t.silhouette);
    return false;
  }
  page.textures = t;
  // The game's texture memory, page by page, for the log.
  int w = 0, h = 0;
  SDL_QueryTexture(t.picture, nullptr, nullptr, &w, &h);
  long long bytes = static_cast<long long>(w) * h * 4;
  // Separate textures have the same size, so the two cost twice the picture.
  if (t.silhouette && t.silhouette != t.picture) bytes *= 2;
  const std::string name = page.file.empty() ? std::string("a made picture") : fs::path(page.file).filename().string();
  Log::Info("texture: sprite page " + name + (_highResolution && !page.file2x.empty() ? " at 2x " : " ") +
            std::to_string(w) + "x" + std::to_string(h) + (stacked ? " with its silhouette" : "") + " (" +
            std::to_string((bytes + (1 << 19)) >> 20) + " MB)");
  return true;
}

const SpriteLibrary::Textures& SpriteLibrary::PageTextures(int index) {
  static const Textures kNone;
  // A bad index or a missing renderer gives the empty Textures, so callers must expect a null
  // picture.
  if (index < 0 || index >= static_cast<int>(_pages.size()) || !_renderer) return kNone;
  if (!_sheetTried) {
    // Set before the attempt, so a sheet that could not be made is not tried again for this
    // renderer.
    _sheetTried = true;
    MakeSheet();
  }
  // Looked up only after MakeSheet, which may load atlases and append to _pages.
  Page& page = _pages[index];
  if (!page.made) {
    // Set before the result is known: a page that fails keeps empty textures and is not read from
    // disk again at each call.
    page.made = true;
    MakeTexture(index);
  }
  return page.textures;
}

bool SpriteLibrary::MakeSheet() {
  // input: the file pages of every atlas under sprites/
  // output: one texture holding each page with its silhouette below it, in
  //         shelves, kSeam transparent pixels around each; the pages' Textures
  LoadAllAtlases();
  struct Part {
    int page;
    SDL_Surface* rgba;
    int x = 0, y = 0, w = 0, h = 0;  // place and size of picture + seam + silhouette
  };
  std::vector<Part> parts;
  auto release = [&]() {
    for (Part& p : parts) SDL_FreeSurface(p.rgba);
  };
  for (int i = 0; i < static_cast<int>(_pages.size()); ++i) {
    const Page& page = _pages[i];
    // Left out are pages made from surfaces and pages that already have their textures.
    if (page.surface || page.made || page.file.empty()) continue;
    const std::string& file = (_highResolution && !page.file2x.empty() && fs::exists(page.file2x)) ? page.file2x : page.file;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) continue;  // reported when the page is made on its own
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) continue;
    parts.push_back({i, rgba, 0, 0, rgba->w, 2 * rgba->h + kSeam});
  }
  // A single page gains nothing from a sheet, as it is already one texture.
  if (parts.size() < 2) {
    release();
    return false;
  }
  // Shelves, tallest first, as wide as the widest page.
  std::vector<Part*> byHeight;
  // These point into parts, which must not grow from here on.
  for (Part& p : parts) byHeight.push_back(&p);
  // With the tallest first, the first part on a shelf sets its height and the later ones fit
  // beneath it.
  std::stable_sort(byHeight.begin(), byHeight.end(), [](const Part* a, const Part* b) { return a->h > b->h; });
  int width = 0;
  long long area = 0;
  for (const Part& p : parts) {
    width = std::max(width, p.w);
    area += static_cast<long long>(p.w) * p.h;
  }
  // Take parts of 512x204, 256x104 and 200x84 with a width of 512. The second would start at 516,
  // so it opens a shelf at y 208; the third fits beside it at x 260. The height is 208 + 104 =
  // 312. The sheet has 159744 pixels for 147872 of parts, within the third more that is allowed
  // below.
  int shelfY = 0, shelfH = 0, x = 0;
  for (Part* p : byHeight) {
    if (x > 0 && x + p->w > width) {
      shelfY += shelfH + kSeam;
      shelfH = 0;
      x = 0;
    }
    p->x = x;
    p->y = shelfY;
    x += p->w + kSeam;
    shelfH = std::max(shelfH, p->h);
  }
  const int height = shelfY + shelfH;
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(_renderer, &info);
  // Too large for the renderer, or too wasteful of memory (a third more
  // than the pages on their own): the pages keep textures of their own.
  if ((info.max_texture_width > 0 && width > info.max_texture_width) ||
      (info.max_texture_height > 0 && height > info.max_texture_height) ||
      static_cast<long long>(width) * height * 3 > area * 4) {
    release();
    return false;
  }
  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!sheet) {
    release();
    return false;
  }
  SDL_memset(sheet->pixels, 0, static_cast<size_t>(sheet->pitch) * height);
  for (Part& p : parts) {
    if (SDL_Surface* stacked = BuildPage(p.rgba, true, false)) {
      // Without blending the blit copies colour and alpha as they are, instead of mixing them into
      // the transparent sheet.
      SDL_SetSurfaceBlendMode(stacked, SDL_BLENDMODE_NONE);
      SDL_Rect dst{p.x, p.y, stacked->w, stacked->h};
      SDL_BlitSurface(stacked, nullptr, sheet, &dst);
      SDL_FreeSurface(stacked);
    }
  }
  _sheet = ToTexture(_renderer, sheet);
  SDL_FreeSurface(sheet);
  if (!_sheet) {
    release();
    return false;
  }
  const float W = static_cast<float>(width), H = static_cast<float>(height);
  for (Part& p : parts) {
    Page& page = _pages[p.page];
    const int h = p.rgba->h;
    Textures t;
    // Both fields name the shared sheet, so pictures and silhouettes of different pages can go out
    // in one call. The inSheet mark set below keeps SetRenderer from destroying it once per page.
    t.picture = t.silhouette = _sheet;
    // Maps a position across the page to one across the sheet: for a part 200 wide at x 260 in a
    // sheet of 512, the middle is (0.5 * 200 + 260) / 512, about 0.70.
    t.uScale = p.w / W;
    t.uOffset = p.x / W;
    t.pictureScale = h / H;
    t.pictureOffset = p.y / H;
    t.silhouetteScale = h / H;
    t.silhouetteOffset = (p.y + h + kSeam) / H;
    const SDL_Point white = OpaqueTexel(p.rgba);
    if (white.x >= 0) t.white = SDL_FPoint{(p.x + white.x + 0.5f) / W, (p.y + h + kSeam + white.y + 0.5f) / H};
    page.textures = t;
    // Keeps PageTextures from making a texture of its own for a page that is in the sheet.
    page.made = true;
    page.inSheet = true;
  }
  // The pixels are on the GPU now, so the converted surfaces can go; the early returns free them
  // in the same way.
  release();
  Log::Info("texture: sprite sheet of " + std::to_string(parts.size()) + " pages" + (_highResolution ? " at 2x " : " ") +
            std::to_string(width) + "x" + std::to_string(height) + " with their silhouettes (" +
            std::to_string((static_cast<long long>(width) * height * 4 + (1 << 19)) >> 20) + " MB)");
  return true;
}

}  // namespace engine
