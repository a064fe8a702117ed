#pragma once
// The in-game debug options panel of development builds: a Dear ImGui window
// over the game, drawn through SDL's renderer, that shows the frame's figures
// (frame time, fixed steps) and the registered readouts, and lists every
// registered option as a button under its category (DebugOptionsRegistry).
// F1 or a three-finger tap opens and closes it, only while it is enabled
// (the application enables it in development builds); a disabled panel never
// opens. While it is open, the pointer over it and typing belong to it.
//
// It is an engine system ordered after the interface, so it is drawn on top,
// in the frames the world was drawn in (DrawNow for a screenshot).

#include <SDL.h>

#include <string>

#include "engine/core/Engine.h"

namespace engine {

class Platform;

class DebugPanel final : public EngineSystem {
 public:
  static constexpr int kRenderOrder = 2000;

  DebugPanel(SDL_Window* window, SDL_Renderer* renderer);
  ~DebugPanel() override;
  DebugPanel(const DebugPanel&) = delete;
  DebugPanel& operator=(const DebugPanel&) = delete;
  static DebugPanel* Current();

  int Order() const override { return kRenderOrder; }
  void AfterUpdate() override;
  void Render() override;
  // Draws now when open (screenshots of frames the loop did not draw).
  void DrawNow();

  void SetEnabled(bool enabled);
  bool IsEnabled() const { return _enabled; }
  bool IsOpen() const { return _open; }
  // Opens only when enabled.
  void SetOpen(bool open);
  // Reads the platform's events while open; true when ImGui takes this one
  // (the game then does not see it).
  bool ProcessEvent(const SDL_Event& event);

 private:
  // One ImGui frame; drawn into the renderer only when submit.
  void Frame(bool submit);

  SDL_Window* _window;
  SDL_Renderer* _renderer;
  bool _enabled = false;
  bool _open = false;
  bool _ready = false;
  int _lastTouchCount = 0;
  // Smoothed over recent frames (real milliseconds).
  float _frameMs = 0;
  uint64_t _lastCounter = 0;
  int64_t _drawnFrame = -2;
  DebugPanel* _previous = nullptr;
};

}  // namespace engine
