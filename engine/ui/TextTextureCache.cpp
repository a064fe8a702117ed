#include "engine/ui/TextTextureCache.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

TextTexture* TextTextureCache::Find(const std::string& key, int64_t frame) {
  auto it = _entries.find(key);
  if (it == _entries.end()) return nullptr;
  it->second.lastUsedFrame = frame;
  return &it->second;
}

TextTexture* TextTextureCache::Insert(const std::string& key, SDL_Surface* surface, SDL_Renderer* renderer,
                                      int64_t frame) {
  if (!surface) return nullptr;
  SDL_Texture* tex = renderer ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
  TextTexture entry{tex, surface->w, surface->h, frame};
  SDL_FreeSurface(surface);
  if (!tex) {
    if (renderer) Log::Error(std::string("text: cannot make a texture: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  auto it = _entries.find(key);
  if (it != _entries.end()) Erase(it);
  ++_builds;
  _bytes += static_cast<size_t>(entry.width) * entry.height * 4;
  return &_entries.emplace(key, entry).first->second;
}

void TextTextureCache::Erase(std::unordered_map<std::string, TextTexture>::iterator it) {
  _bytes -= static_cast<size_t>(it->second.width) * it->second.height * 4;
  if (it->second.texture) SDL_DestroyTexture(it->second.texture);
  _entries.erase(it);
  ++_generation;
}

void TextTextureCache::EndFrame(int64_t frame) {
  for (auto it = _entries.begin(); it != _entries.end();) {
    auto next = std::next(it);
    if (frame - it->second.lastUsedFrame > kMaxIdleFrames) Erase(it);
    it = next;
  }
  if (_bytes <= _budget) return;
  std::vector<std::pair<int64_t, std::string>> byAge;
  for (const auto& [key, e] : _entries) byAge.emplace_back(e.lastUsedFrame, key);
  std::sort(byAge.begin(), byAge.end());
  for (const auto& [age, key] : byAge) {
    // What this frame drew stays, even over budget.
    if (_bytes <= _budget || age >= frame) break;
    Erase(_entries.find(key));
  }
}

void TextTextureCache::Clear() {
  if (_entries.empty()) return;
  for (auto& [key, e] : _entries) {
    if (e.texture) SDL_DestroyTexture(e.texture);
  }
  _entries.clear();
  _bytes = 0;
  ++_generation;
}

}  // namespace engine
