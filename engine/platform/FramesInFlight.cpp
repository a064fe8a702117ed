#include "engine/platform/FramesInFlight.h"

#include <cstring>

#include "engine/core/Log.h"

namespace engine {

namespace {
// From the GL 3.2 / ARB_sync headers; kept here so that the engine needs no
// GL header.
constexpr unsigned int kSyncGpuCommandsComplete = 0x9117;
constexpr unsigned int kSyncFlushCommandsBit = 0x00000001;
constexpr unsigned int kWaitFailed = 0x911D;
// A frame the driver has not finished in a second is lost anyway; the
// game goes on rather than hang on it.
constexpr unsigned long long kWaitNs = 1'000'000'000ull;
}  // namespace

bool FramesInFlight::Start(SDL_Renderer* renderer) {
  Stop();
  _fenceSync = nullptr;
  SDL_RendererInfo info{};
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
  // The desktop GL renderer only: its context is current after a present.
  if (std::strcmp(info.name, "opengl") != 0) return false;
  if (!SDL_GL_GetCurrentContext() || !SDL_GL_ExtensionSupported("GL_ARB_sync")) return false;
  auto fence = reinterpret_cast<FenceSyncFn>(SDL_GL_GetProcAddress("glFenceSync"));
  auto wait = reinterpret_cast<ClientWaitSyncFn>(SDL_GL_GetProcAddress("glClientWaitSync"));
  auto drop = reinterpret_cast<DeleteSyncFn>(SDL_GL_GetProcAddress("glDeleteSync"));
  if (!fence || !wait || !drop) return false;
  _fenceSync = fence;
  _clientWaitSync = wait;
  _deleteSync = drop;
  return true;
}

void FramesInFlight::AfterPresent() {
  if (!_fenceSync) return;
  if (Sync s = _fenceSync(kSyncGpuCommandsComplete, 0)) _fences.push_back(s);
  while (static_cast<int>(_fences.size()) > kMaxFrames) {
    Sync oldest = _fences.front();
    _fences.pop_front();
    if (_clientWaitSync(oldest, kSyncFlushCommandsBit, kWaitNs) == kWaitFailed) {
      Log::Warning("GL: waiting for a drawn frame failed; frames are no longer held back");
      _deleteSync(oldest);
      Stop();
      return;
    }
    _deleteSync(oldest);
  }
}

void FramesInFlight::Stop() {
  if (_deleteSync) {
    for (Sync s : _fences) _deleteSync(s);
  }
  _fences.clear();
  _fenceSync = nullptr;
  _clientWaitSync = nullptr;
  _deleteSync = nullptr;
}

}  // namespace engine
