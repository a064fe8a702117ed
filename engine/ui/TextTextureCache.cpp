/*
 * Keeps rendered text surfaces as SDL textures under string keys. Insert copies a surface into a
 * shared page through PlaceInPage and Pack, or gives it a texture of its own when no page takes
 * it. Find and Insert stamp an entry with the frame, and that stamp decides what EndFrame drops
 * and which page PlaceInPage may empty. Single removals go through Erase, which keeps the page
 * counts, the own-texture bytes and the generation in step with the map.
 */
#include "engine/ui/TextTextureCache.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Transparent pixels between packed texts, so that filtering never picks up
// a neighbour.
constexpr int kPadding = 2;
}  // namespace

// A hit counts as a use: the stamp restarts the idle count and keeps a packed text's page from
// being emptied during the same frame.
TextTexture* TextTextureCache::Find(const std::string& key, int64_t frame) {
  auto it = _entries.find(key);
  if (it == _entries.end()) return nullptr;
  it->second.lastUsedFrame = frame;
  return &it->second;
}

// Takes the first shelf that is tall enough and has room, else opens a new one below. On an empty
// page a 100x20 text goes to (0, 0) and moves the shelf's x to 102; a 50x18 text then lands at
// (102, 0), and a 30 high one opens a shelf at y 22.
bool TextTextureCache::Pack(Page& page, int w, int h, SDL_Rect& out) {
  for (Shelf& s : page.shelves) {
    if (h <= s.height && s.x + w <= kPageSize) {
      out = {s.x, s.y, w, h};
      s.x += w + kPadding;
      return true;
    }
  }
  if (page.nextY + h > kPageSize) return false;
  page.shelves.push_back({page.nextY, h, w + kPadding});
  out = {0, page.nextY, w, h};
  page.nextY += h + kPadding;
  return true;
}

// Entries go before the shelves are reset, so none is left pointing at space that new texts will
// take.
void TextTextureCache::EmptyPage(int index) {
  Page& page = _pages[index];
  for (auto it = _entries.begin(); it != _entries.end();) {
    auto next = std::next(it);
    if (it->second.page == index) Erase(it);
    it = next;
  }
  page.shelves.clear();
  page.nextY = 0;
  page.live = 0;
  // Old pixels would show through the padding of new texts.
  std::vector<Uint32> zeros(static_cast<size_t>(kPageSize) * kPageSize, 0);
  SDL_UpdateTexture(page.texture, nullptr, zeros.data(), kPageSize * 4);
}

int TextTextureCache::PlaceInPage(SDL_Renderer* renderer, int w, int h, int64_t frame, SDL_Rect& out) {
  for (int i = 0; i < static_cast<int>(_pages.size()); ++i) {
    if (Pack(_pages[i], w, h, out)) return i;
  }
  if (static_cast<int>(_pages.size()) < kMaxPages) {
    SDL_Texture* tex =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kPageSize, kPageSize);
    if (!tex) {
      Log::Error(std::string("text: cannot make an atlas page: ") + SDL_GetError());
      return -1;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    Log::Info("texture: text page " + std::to_string(_pages.size() + 1) + " of at most " + std::to_string(kMaxPages) +
              ", " + std::to_string(kPageSize) + "x" + std::to_string(kPageSize) + " (" +
              std::to_string((kPageSize * kPageSize * 4) >> 20) + " MB)");
    _pages.push_back({tex, {}, 0, 0});
    EmptyPage(static_cast<int>(_pages.size()) - 1);
    return Pack(_pages.back(), w, h, out) ? static_cast<int>(_pages.size()) - 1 : -1;
  }
  // Every page is full: empty the one whose texts were drawn longest ago,
  // unless all of them are on screen now.
  std::vector<int64_t> newest(_pages.size(), -1);
  // A page without entries keeps -1 and is picked first. With newest uses 90, 120, 75 and 120 at
  // frame 120, page 2 is emptied.
  for (const auto& [key, e] : _entries) {
    if (e.page >= 0) newest[e.page] = std::max(newest[e.page], e.lastUsedFrame);
  }
  const int oldest = static_cast<int>(std::min_element(newest.begin(), newest.end()) - newest.begin());
  if (newest[oldest] >= frame) return -1;
  EmptyPage(oldest);
  return Pack(_pages[oldest], w, h, out) ? oldest : -1;
}

TextTexture* TextTextureCache::Insert(const std::string& key, SDL_Surface* surface, SDL_Renderer* renderer,
                                      int64_t frame) {
  if (!surface) return nullptr;
  // Textures belong to the renderer that made them, so a change of renderer invalidates every
  // entry and page.
  if (renderer != _renderer) {
    Clear();
    _renderer = renderer;
  }
  if (!renderer) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  // Without this, emplace would keep the old entry and ignore the new one.
  if (auto it = _entries.find(key); it != _entries.end()) Erase(it);
  TextTexture entry;
  entry.width = surface->w;
  entry.height = surface->h;
  entry.lastUsedFrame = frame;
  SDL_Rect place{};
  // Pack does not check the width when it opens a shelf, so it relies on this test.
  const bool packable = _packing && surface->w <= kPageSize && surface->h <= kMaxPackedHeight &&
                        surface->format->format == SDL_PIXELFORMAT_ARGB8888;
  const int page = packable ? PlaceInPage(renderer, surface->w, surface->h, frame, place) : -1;
  if (page >= 0) {
    SDL_UpdateTexture(_pages[page].texture, &place, surface->pixels, surface->pitch);
    entry.texture = _pages[page].texture;
    entry.page = page;
    const float s = 1.0f / kPageSize;
    // The lower-left corner gets the larger v because texture rows count downwards: a text at
    // (102, 0) sized 50x18 has uvMin (102/1024, 18/1024) and uvMax (152/1024, 0).
    entry.uvMin = Vector2(place.x * s, (place.y + place.h) * s);
    entry.uvMax = Vector2((place.x + place.w) * s, place.y * s);
    ++_pages[page].live;
  } else {
    entry.texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (!entry.texture) {
      Log::Error(std::string("text: cannot make a texture: ") + SDL_GetError());
      SDL_FreeSurface(surface);
      return nullptr;
    }
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    _ownBytes += static_cast<size_t>(entry.width) * entry.height * 4;
  }
  SDL_FreeSurface(surface);
  ++_builds;
  return &_entries.emplace(key, entry).first->second;
}

// A packed entry only lowers its page's count; its shelf space stays taken until EmptyPage runs.
void TextTextureCache::Erase(Map::iterator it) {
  TextTexture& e = it->second;
  if (e.page >= 0) {
    --_pages[e.page].live;
  } else if (e.texture) {
    _ownBytes -= static_cast<size_t>(e.width) * e.height * 4;
    SDL_DestroyTexture(e.texture);
  }
  _entries.erase(it);
  ++_generation;
}

void TextTextureCache::EndFrame(int64_t frame) {
  for (auto it = _entries.begin(); it != _entries.end();) {
    auto next = std::next(it);
    if (frame - it->second.lastUsedFrame > kMaxIdleFrames) Erase(it);
    it = next;
  }
  for (int i = 0; i < static_cast<int>(_pages.size()); ++i) {
    // The nextY test spares pages that are already empty another full upload of zeros.
    if (_pages[i].live == 0 && _pages[i].nextY > 0) EmptyPage(i);
  }
  if (_ownBytes <= _budget) return;
  std::vector<std::pair<int64_t, std::string>> byAge;
  for (const auto& [key, e] : _entries) {
    if (e.page < 0) byAge.emplace_back(e.lastUsedFrame, key);
  }
  std::sort(byAge.begin(), byAge.end());
  for (const auto& [age, key] : byAge) {
    // What this frame drew stays, even over budget.
    if (_ownBytes <= _budget || age >= frame) break;
    Erase(_entries.find(key));
  }
}

void TextTextureCache::Clear() {
  for (auto& [key, e] : _entries) {
    // Packed entries share their page's texture, which is destroyed once, in the loop over the
    // pages below.
    if (e.page < 0 && e.texture) SDL_DestroyTexture(e.texture);
  }
  const bool had = !_entries.empty() || !_pages.empty();
  _entries.clear();
  for (Page& p : _pages) SDL_DestroyTexture(p.texture);
  _pages.clear();
  _ownBytes = 0;
  if (had) ++_generation;
}

}  // namespace engine
