/*
 * Makes a GPU render target on demand for whichever renderer asks, keeps it until that renderer
 * changes or ends, and copies its pixels back on request. TargetFor sets the texture and its
 * renderer and enters the object in a shared set; Release clears both and takes it out, so a
 * member of the set holds a texture.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Textures that hold a GPU texture now, so that a renderer that ends first
// can take them back.
std::unordered_set<RenderTexture*>& Live() {
  static std::unordered_set<RenderTexture*> live;
  return live;
}
}  // namespace

RenderTexture::~RenderTexture() { Release(); }

void RenderTexture::Fields(Archive& a) {
  a.Field("width", _width).Range(1, 4096);
  a.Field("height", _height).Range(1, 4096);
}

SDL_Texture* RenderTexture::TargetFor(SDL_Renderer* renderer) {
  if (_texture && _renderer == renderer) return _texture;
  Release();
  if (!renderer) return nullptr;
  _texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, _width, _height);
  if (!_texture) {
    Log::Error("render texture " + Path() + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_BLEND);
  // The size is four bytes a pixel, rounded to the nearest MB by adding half of one: 512x512 is
  // 1048576 bytes and logs 1 MB, 256x256 logs 0 MB.
  Log::Info("texture: render target " + Path() + " " + std::to_string(_width) + "x" + std::to_string(_height) + " (" +
            std::to_string((static_cast<long long>(_width) * _height * 4 + (1 << 19)) >> 20) + " MB)");
  _renderer = renderer;
  Live().insert(this);
  return _texture;
}

void RenderTexture::Release() {
  if (_texture) SDL_DestroyTexture(_texture);
  _texture = nullptr;
  _renderer = nullptr;
  Live().erase(this);
}

void RenderTexture::ReleaseAllOf(SDL_Renderer* renderer) {
  // Collected first, because Release erases from the set and would invalidate the iterator of a
  // loop over it.
  std::vector<RenderTexture*> mine;
  for (RenderTexture* t : Live()) {
    if (t->_renderer == renderer) mine.push_back(t);
  }
  for (RenderTexture* t : mine) t->Release();
}

std::vector<uint32_t> RenderTexture::ReadPixels() const {
  std::vector<uint32_t> out;
  if (!_texture || !_renderer) return out;
  // SDL reads from the current target, so the caller's target is put back afterwards, also when
  // the read fails.
  SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
  SDL_SetRenderTarget(_renderer, _texture);
  out.resize(static_cast<size_t>(_width) * _height);
  if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA8888, out.data(), _width * 4) != 0) {
    Log::Error(std::string("render texture read-back: ") + SDL_GetError());
    out.clear();
  }
  SDL_SetRenderTarget(_renderer, previous);
  return out;
}

}  // namespace engine
