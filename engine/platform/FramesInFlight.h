#pragma once
// Bounds how many presented frames the GL driver may still be drawing.
// Nothing else does when presenting does not wait (an offscreen surface, a
// window without vsync on a software driver): the game then queues frames
// far ahead of the driver, and every queued frame holds its command and bin
// memory (about a gigabyte after a few seconds with Mesa's llvmpipe). After
// each present a fence marks the frame; once kMaxFrames fences are
// outstanding, the oldest is waited for. One frame is enough: the game
// prepares the next frame while the driver draws the last, and each further
// frame in flight holds another frame's bins (several megabytes on llvmpipe
// in a crowded fight; on a hardware GPU a frame is long done by the next
// present, so the wait costs nothing there). Renderers without GL fences
// (SDL's software renderer, GL without ARB_sync) are left as they are.

#include <SDL.h>

#include <deque>

namespace engine {

class FramesInFlight {
 public:
  static constexpr int kMaxFrames = 1;

  ~FramesInFlight() { Stop(); }

  // Takes the GL functions of the renderer's context; false (and does
  // nothing from then on) when the renderer has no GL fences.
  bool Start(SDL_Renderer* renderer);
  // Call right after SDL_RenderPresent, with the renderer's context current.
  void AfterPresent();
  // Drops the fences; call before the renderer is destroyed.
  void Stop();
  bool Active() const { return _fenceSync != nullptr; }
  int Outstanding() const { return static_cast<int>(_fences.size()); }

 private:
  using Sync = struct __GLsync*;
  using FenceSyncFn = Sync (*)(unsigned int condition, unsigned int flags);
  using ClientWaitSyncFn = unsigned int (*)(Sync sync, unsigned int flags, unsigned long long timeoutNs);
  using DeleteSyncFn = void (*)(Sync sync);

  FenceSyncFn _fenceSync = nullptr;
  ClientWaitSyncFn _clientWaitSync = nullptr;
  DeleteSyncFn _deleteSync = nullptr;
  std::deque<Sync> _fences;  // oldest first
};

}  // namespace engine
