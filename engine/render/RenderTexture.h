#pragma once
// An offscreen picture that a camera draws into instead of the screen, and
// that a raw image of the interface can show. A content file
// {"$type": "RenderTexture", "width": 512, "height": 512} is one shared
// instance, so the camera and the image that name the same path meet in it.
// The GPU texture is made by the render system the first time a camera draws
// into it (nothing exists before the first drawn frame) and is released with
// the render system or the asset, whichever ends first.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Archive.h"

namespace engine {

class RenderTexture final : public Asset {
 public:
  RenderTexture() = default;
  RenderTexture(int width, int height) : _width(width), _height(height) {}
  ~RenderTexture() override;
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  void Fields(Archive& a) override;

  int Width() const { return _width; }
  int Height() const { return _height; }
  // The texture drawn into, or null before the first draw.
  SDL_Texture* Texture() const { return _texture; }
  // The texture for this renderer, made on first use (a render target).
  SDL_Texture* TargetFor(SDL_Renderer* renderer);
  // Lets go of the texture (made again at the next draw).
  void Release();
  // Every texture made for renderer goes: the renderer is about to end.
  static void ReleaseAllOf(SDL_Renderer* renderer);

  // The pixels as drawn, row by row from the top, as 0xRRGGBBAA; empty
  // before the first draw. Reads back from the GPU: for tests and tools.
  std::vector<uint32_t> ReadPixels() const;

 private:
  int _width = 256;
  int _height = 256;
  SDL_Texture* _texture = nullptr;
  SDL_Renderer* _renderer = nullptr;
};

}  // namespace engine
