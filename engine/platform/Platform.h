#pragma once
// The SDL backend of the game: the window (or, headless, SDL's offscreen
// video and dummy audio drivers, with the same code path above), the
// renderer, the audio device, gamepads, and the stream of system events,
// which it turns into engine::Input and application pause/quit. One Platform
// is current at a time (Current()).
//
// Per frame the application calls PollEvents (which begins the input frame,
// then feeds the frame's events), steps the engine, and Presents the frames
// that were drawn. A screenshot reads what was last drawn, so it is taken
// after drawing and before the next Present.

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/FramesInFlight.h"
#include "engine/platform/HapticsDevice.h"

namespace engine {

struct PlatformOptions {
  bool headless = false;
  int width = 1280;
  int height = 720;
  std::string title = "Hordefall";
  // Extra gamepad mappings in SDL's text format (one pad a line), added to
  // the database SDL ships with; a missing file is fine.
  std::string controllerMappingsFile;
};



class Platform {
 public:
  Platform() = default;
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  static Platform* Current();

  // SDL video, audio and game controllers. Headless sets SDL_VIDEODRIVER to
  // offscreen and SDL_AUDIODRIVER to dummy before SDL starts. A missing audio
  // device or gamepad support is logged, not fatal; false only when there is
  // no window or renderer, with the reason in `error`.
  bool Init(const PlatformOptions& options, std::string& error);
  void Shutdown();

  // Begins the input frame and feeds the waiting events to Input; false once
  // the window was closed or the system asked the game to quit.
  bool PollEvents();
  void RequestQuit() { _quit = true; }

  SDL_Renderer* Renderer() const { return _renderer; }
  SDL_Window* Window() const { return _window; }
  // Drawable size in pixels.
  int Width() const { return _width; }
  int Height() const { return _height; }
  bool IsHeadless() const { return _headless; }
  bool HasAudio() const { return _audio; }

  void Present();
  // Writes what was last drawn as a PNG (folders are made as needed).
  bool SaveScreenshot(const std::string& pngPath, std::string& error);

  // A real display is reachable: DISPLAY or WAYLAND_DISPLAY is set and SDL's
  // video opens on it. Always true on phones, Windows and macOS.
  static bool HasDisplay();
  // Gives the memory the allocator holds free back to the system (a busy
  // fight's peak stays with the process otherwise). Present does it every
  // kMemoryReturnMs.
  static void ReturnFreeMemory();
  // SDL_GetPrefPath("Hordefall", "Hordefall"), or "save" beside the working
  // folder when the system has none.
  static std::string DefaultSaveFolder();
  // False on desktop; true when built for Android or iOS.
  bool IsMobile() const;
  // Gamepads open now.
  int ControllerCount() const { return static_cast<int>(_controllers.size()); }

 private:
  void RefreshSize();
  void HandleWindowEvent(const SDL_WindowEvent& e);
  void SetPaused(bool paused);
  int FingerSlot(SDL_FingerID id, bool create);
  void OpenController(int joystickIndex);
  void CloseControllers();

  SDL_Window* _window = nullptr;
  SDL_Renderer* _renderer = nullptr;
  bool _initialised = false;
  bool _headless = false;
  bool _audio = false;
  bool _quit = false;
  bool _paused = false;
  int _width = 0, _height = 0;
  int _windowWidth = 0, _windowHeight = 0;  // in window points (mouse units)
  std::map<SDL_FingerID, int> _fingers;      // SDL's finger ids to small, stable ones
  std::vector<SDL_GameController*> _controllers;
  std::unique_ptr<IHapticsDevice> _haptics;  // the current haptics device while running
  FramesInFlight _framesInFlight;
  static constexpr uint64_t kMemoryReturnMs = 10'000;
  uint64_t _lastMemoryReturn = 0;  // SDL ticks of the last ReturnFreeMemory from Present
  uint64_t _drawsAtPresent = 0;  // RenderSystem draws counted at the last Present
  bool _presented = false;
};

}  // namespace engine
