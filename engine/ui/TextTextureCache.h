#pragma once
// Rendered texts, shared by every Text that shows the same string in the
// same font, size, wrap width and alignment, so a screen whose texts do not
// change renders none of them again. Texts are packed into shared atlas
// pages (shelves of rows, kPageSize square), so that the interface draws
// many labels in one call; a text too large for a page gets a texture of its
// own. An entry not used for kMaxIdleFrames is dropped at the end of a frame;
// a page's space comes back once every text on it is gone, and when every
// page is full the page used longest ago is emptied. Every removal bumps the
// generation, which tells holders of entry pointers to look them up again.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/core/Math.h"

namespace engine {

struct TextTexture {
  SDL_Texture* texture = nullptr;  // a shared page or its own texture
  int width = 0;                   // pixels
  int height = 0;
  Vector2 uvMin{0, 1};             // texture coordinates of the lower-left corner
  Vector2 uvMax{1, 0};             // and of the upper-right one
  int64_t lastUsedFrame = 0;
  int page = -1;                   // -1: its own texture
};

class TextTextureCache {
 public:
  static constexpr int64_t kMaxIdleFrames = 600;
  static constexpr int kPageSize = 1024;
  static constexpr int kMaxPages = 4;
  static constexpr int kMaxPackedHeight = 256;
  static constexpr size_t kDefaultBudgetBytes = 64u << 20;  // texts with their own textures

  ~TextTextureCache() { Clear(); }

  TextTexture* Find(const std::string& key, int64_t frame);
  // Takes the surface (ARGB8888; frees it) and returns the new entry; null
  // when SDL cannot make the texture.
  TextTexture* Insert(const std::string& key, SDL_Surface* surface, SDL_Renderer* renderer, int64_t frame);
  // Drops idle entries, gives emptied pages back and keeps the budget.
  void EndFrame(int64_t frame);
  void Clear();

  uint32_t Generation() const { return _generation; }
  size_t Size() const { return _entries.size(); }
  int PageCount() const { return static_cast<int>(_pages.size()); }
  void SetBudget(size_t bytes) { _budget = bytes; }
  // Off: every text gets a texture of its own (the naive way, kept as the
  // reference of the benchmark).
  void SetPacking(bool on) { _packing = on; }
  // Texts rendered since the start (for benchmarks and tests).
  uint64_t Builds() const { return _builds; }

 private:
  using Map = std::unordered_map<std::string, TextTexture>;
  struct Shelf {
    int y, height, x;
  };
  struct Page {
    SDL_Texture* texture = nullptr;
    std::vector<Shelf> shelves;
    int nextY = 0;
    int live = 0;  // entries on it
  };
  bool Pack(Page& page, int w, int h, SDL_Rect& out);
  int PlaceInPage(SDL_Renderer* renderer, int w, int h, int64_t frame, SDL_Rect& out);
  void EmptyPage(int index);
  void Erase(Map::iterator it);

  Map _entries;
  std::vector<Page> _pages;
  SDL_Renderer* _renderer = nullptr;
  size_t _ownBytes = 0;
  size_t _budget = kDefaultBudgetBytes;
  uint32_t _generation = 1;
  uint64_t _builds = 0;
  bool _packing = true;
};

}  // namespace engine
