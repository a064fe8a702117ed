#pragma once
// Textures of rendered texts, shared by every Text that shows the same
// string in the same font, size, wrap width and alignment, so a screen whose
// texts do not change renders none of them again. An entry not used for a
// while (kMaxIdleFrames) is freed at the end of a frame, and the oldest go
// first once the cache holds more than its byte budget. Every removal bumps
// the generation, which tells holders of entry pointers to look them up again.

#include <cstdint>
#include <string>
#include <unordered_map>

#include <SDL.h>

namespace engine {

struct TextTexture {
  SDL_Texture* texture = nullptr;
  int width = 0;   // pixels
  int height = 0;
  int64_t lastUsedFrame = 0;
};

class TextTextureCache {
 public:
  static constexpr int64_t kMaxIdleFrames = 600;
  static constexpr size_t kDefaultBudgetBytes = 64u << 20;

  ~TextTextureCache() { Clear(); }

  TextTexture* Find(const std::string& key, int64_t frame);
  // Takes the surface (frees it) and returns the new entry; null when SDL
  // cannot make the texture.
  TextTexture* Insert(const std::string& key, SDL_Surface* surface, SDL_Renderer* renderer, int64_t frame);
  // Frees idle entries and keeps the budget.
  void EndFrame(int64_t frame);
  void Clear();

  uint32_t Generation() const { return _generation; }
  size_t Size() const { return _entries.size(); }
  size_t Bytes() const { return _bytes; }
  void SetBudget(size_t bytes) { _budget = bytes; }
  // Textures made since the start (for benchmarks and tests).
  uint64_t Builds() const { return _builds; }

 private:
  void Erase(std::unordered_map<std::string, TextTexture>::iterator it);

  std::unordered_map<std::string, TextTexture> _entries;
  size_t _bytes = 0;
  size_t _budget = kDefaultBudgetBytes;
  uint32_t _generation = 1;
  uint64_t _builds = 0;
};

}  // namespace engine
