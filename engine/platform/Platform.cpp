#include "engine/platform/Platform.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/DebugPanel.h"
#include "engine/platform/HapticsDevice.h"
#include "engine/platform/PhoneHaptics.h"
#include "engine/platform/SdlRumbleHaptics.h"
#include "engine/platform/SocialSdk.h"
#include "engine/platform/PlatformKeys.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteLibrary.h"

namespace engine {

namespace {
Platform* g_current = nullptr;

// Big blocks get mappings of their own, given back to the system when freed.
// The game's big blocks are textures (kept in main memory by a software GL
// driver), decoded sounds, and the pixels and samples of files being decoded.
// glibc's allocator raises its own limit for that to the largest block freed
// so far (up to 32 MB), so after the first decoded picture is freed every
// later track, page or picture below that size is carved out of the main
// heap, and the hole it leaves when freed stays with the process: the game's
// memory then creeps up with every new sound or page. A fixed limit stops
// that; blocks below it (a frame's vertices and commands) stay in the heap,
// where taking and freeing them costs no system call.
void KeepBigBlocksApart() {
#if defined(__GLIBC__)
  static bool done = false;
  if (done) return;
  done = true;
  mallopt(M_MMAP_THRESHOLD, 2 << 20);
  // A fixed limit also stops glibc from moving the point at which the heap's
  // free top goes back to the system; keep a few frames' worth of headroom.
  mallopt(M_TRIM_THRESHOLD, 8 << 20);
#endif
}
}  // namespace

Platform::~Platform() { Shutdown(); }

void Platform::ReturnFreeMemory() {
#if defined(__GLIBC__)
  // free() gives back only the free top of the heap: the blocks a crowded
  // fight freed below live ones (the GL driver's bins of busy frames,
  // enemies, effects) stay resident until they are taken again. This
  // returns their pages; a block taken again later costs a page fault.
  malloc_trim(0);
#endif
}

Platform* Platform::Current() { return g_current; }

bool Platform::Init(const PlatformOptions& options, std::string& error) {
  if (_initialised) return true;
  KeepBigBlocksApart();
  _headless = options.headless;
  if (_headless) {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  // Touches come as touches; the mouse events SDL makes from them are dropped
  // below, so one finger is never seen twice.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    error = std::string("SDL video does not start: ") + SDL_GetError();
    return false;
  }
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (IsMobile()) {
    flags |= SDL_WINDOW_FULLSCREEN;
  } else if (!_headless) {
    flags |= SDL_WINDOW_RESIZABLE;
  }
  _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, flags);
  if (!_window) {
    error = std::string("no window: ") + SDL_GetError();
    SDL_Quit();
    return false;
  }
  const Uint32 rflags = _headless ? 0u : (SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  _renderer = SDL_CreateRenderer(_window, -1, rflags);
  if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
  if (!_renderer) {
    error = std::string("no renderer: ") + SDL_GetError();
    SDL_DestroyWindow(_window);
    _window = nullptr;
    SDL_Quit();
    return false;
  }
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  _framesInFlight.Start(_renderer);
  IMG_Init(IMG_INIT_PNG);
  _initialised = true;
  g_current = this;
  RefreshSize();
  float dpi = 0;
  if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0) Screen::SetDpi(dpi);

  std::string audioError;
  _audio = AudioDevice::Open(audioError);
  if (!_audio) Log::Warning("the game runs without sound: " + audioError);
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    // SDL's own mapping database knows the common pads; a mappings file
    // adds or overrides some.
    if (!options.controllerMappingsFile.empty() && std::filesystem::exists(options.controllerMappingsFile)) {
      const int added = SDL_GameControllerAddMappingsFromFile(options.controllerMappingsFile.c_str());
      if (added < 0) {
        Log::Warning("gamepad mappings in " + options.controllerMappingsFile + " are unreadable: " + SDL_GetError());
      } else {
        Log::Info("gamepad mappings: " + std::to_string(added) + " added from " + options.controllerMappingsFile);
      }
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenController(i);
  } else {
    Log::Warning(std::string("no gamepad support: ") + SDL_GetError());
  }
#if defined(HF_PHONE_HAPTICS)
  _haptics = std::make_unique<PhoneHaptics>();
#else
  _haptics = std::make_unique<SdlRumbleHaptics>();
#endif
  HapticsDevice::SetCurrent(_haptics.get());
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(_renderer, &info);
  Log::Info(std::string("display: ") + SDL_GetCurrentVideoDriver() + ", renderer " + info.name + ", " +
            std::to_string(_width) + "x" + std::to_string(_height));
  return true;
}

void Platform::Shutdown() {
  if (!_initialised) return;
  if (&HapticsDevice::Current() == _haptics.get()) HapticsDevice::SetCurrent(nullptr);
  _haptics.reset();
  CloseControllers();
  AudioDevice::Close();
  // Sprite textures die with the renderer; the library must not free them again.
  if (SpriteLibrary* lib = SpriteLibrary::Current(); lib && lib->Renderer() == _renderer) lib->SetRenderer(nullptr);
  _framesInFlight.Stop();
  if (_renderer) SDL_DestroyRenderer(_renderer);
  if (_window) SDL_DestroyWindow(_window);
  _renderer = nullptr;
  _window = nullptr;
  IMG_Quit();
  SDL_Quit();
  _initialised = false;
  if (g_current == this) g_current = nullptr;
}

void Platform::RefreshSize() {
  if (!_renderer) return;
  SDL_GetRendererOutputSize(_renderer, &_width, &_height);
  SDL_GetWindowSize(_window, &_windowWidth, &_windowHeight);
  Screen::SetSize(_width, _height);
}

void Platform::SetPaused(bool paused) {
  if (paused == _paused) return;
  _paused = paused;
  if (Engine* e = Engine::Current()) e->SendApplicationPause(paused);
}

int Platform::FingerSlot(SDL_FingerID id, bool create) {
  auto it = _fingers.find(id);
  if (it != _fingers.end()) return it->second;
  if (!create) return -2;
  int slot = 0;
  for (bool taken = true; taken; ++slot) {
    taken = false;
    for (auto& [f, s] : _fingers) taken |= s == slot;
    if (!taken) break;
  }
  _fingers[id] = slot;
  return slot;
}

void Platform::OpenController(int index) {
  if (!SDL_IsGameController(index)) return;
  // A pad seen twice (listed at start and announced again) is opened once.
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
  if (SDL_GameController* open = SDL_GameControllerFromInstanceID(id);
      open && std::find(_controllers.begin(), _controllers.end(), open) != _controllers.end()) {
    return;
  }
  if (SDL_GameController* c = SDL_GameControllerOpen(index)) {
    _controllers.push_back(c);
    Log::Info(std::string("gamepad: ") + (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "unnamed"));
  }
}

void Platform::CloseControllers() {
  for (SDL_GameController* c : _controllers) SDL_GameControllerClose(c);
  _controllers.clear();
}

void Platform::HandleWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE: _quit = true; break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED: RefreshSize(); break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      Input::ReleaseAll();
      if (Engine* engine = Engine::Current()) engine->SendApplicationFocus(false);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      if (Engine* engine = Engine::Current()) engine->SendApplicationFocus(true);
      break;
    case SDL_WINDOWEVENT_MINIMIZED: SetPaused(true); break;
    case SDL_WINDOWEVENT_RESTORED: SetPaused(false); break;
    default: break;
  }
}

bool Platform::PollEvents() {
  // input: SDL's event queue
  // in/out state: quit and pause flags, the finger id table, open gamepads
  // output: Input fed for this frame; false once the game should end
  Input::BeginFrame();
  SocialSdk::Pump();
  if (!_initialised) return !_quit;
  // Window points to drawable pixels (they differ on high-density screens),
  // y turned to run upwards.
  const float sx = _windowWidth > 0 ? static_cast<float>(_width) / _windowWidth : 1.0f;
  const float sy = _windowHeight > 0 ? static_cast<float>(_height) / _windowHeight : 1.0f;
  auto mouse = [&](int x, int y) { return Vector2(x * sx, _height - y * sy); };
  auto finger = [&](float x, float y) { return Vector2(x * _width, (1.0f - y) * _height); };
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    if (DebugPanel* panel = DebugPanel::Current(); panel && panel->ProcessEvent(ev)) continue;
    switch (ev.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING: _quit = true; break;
      case SDL_APP_WILLENTERBACKGROUND: SetPaused(true); break;
      case SDL_APP_DIDENTERFOREGROUND: SetPaused(false); break;
      case SDL_WINDOWEVENT: HandleWindowEvent(ev.window); break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        Input::FeedKey(KeyFromScancode(ev.key.keysym.scancode), ev.type == SDL_KEYDOWN);
        break;
      case SDL_MOUSEMOTION:
        if (ev.motion.which != SDL_TOUCH_MOUSEID) Input::FeedMouseMove(mouse(ev.motion.x, ev.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (ev.button.which == SDL_TOUCH_MOUSEID) break;
        const int b = ev.button.button == SDL_BUTTON_LEFT ? 0 : ev.button.button == SDL_BUTTON_RIGHT ? 1
                      : ev.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
        Input::FeedMouseMove(mouse(ev.button.x, ev.button.y));
        Input::FeedMouseButton(b, ev.type == SDL_MOUSEBUTTONDOWN);
        break;
      }
      case SDL_MOUSEWHEEL:
        if (ev.wheel.which != SDL_TOUCH_MOUSEID) Input::FeedMouseWheel(Vector2(ev.wheel.preciseX, ev.wheel.preciseY));
        break;
      case SDL_FINGERDOWN:
        Input::FeedTouchDown(FingerSlot(ev.tfinger.fingerId, true), finger(ev.tfinger.x, ev.tfinger.y));
        break;
      case SDL_FINGERMOTION: {
        const int slot = FingerSlot(ev.tfinger.fingerId, false);
        if (slot >= 0) Input::FeedTouchMove(slot, finger(ev.tfinger.x, ev.tfinger.y));
        break;
      }
      case SDL_FINGERUP: {
        const int slot = FingerSlot(ev.tfinger.fingerId, false);
        if (slot >= 0) Input::FeedTouchUp(slot, finger(ev.tfinger.x, ev.tfinger.y));
        _fingers.erase(ev.tfinger.fingerId);
        break;
      }
      case SDL_CONTROLLERDEVICEADDED: OpenController(ev.cdevice.which); break;
      case SDL_CONTROLLERDEVICEREMOVED: {
        SDL_GameController* gone = SDL_GameControllerFromInstanceID(ev.cdevice.which);
        std::erase(_controllers, gone);
        if (gone) SDL_GameControllerClose(gone);
        // An unplugged pad lets go of everything it held.
        Input::FeedStick(Vector2(0));
        for (int k = static_cast<int>(KeyCode::GamepadSouth); k <= static_cast<int>(KeyCode::DPadRight); ++k) {
          if (Input::GetKey(static_cast<KeyCode>(k))) Input::FeedKey(static_cast<KeyCode>(k), false);
        }
        break;
      }
      case SDL_CONTROLLERAXISMOTION: {
        if (ev.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && ev.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) break;
        SDL_GameController* c = SDL_GameControllerFromInstanceID(ev.caxis.which);
        if (!c) break;
        const float x = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f;
        const float y = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0f;
        Input::FeedStick(Vector2(x, -y));  // SDL's y runs down
        break;
      }
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        const bool down = ev.type == SDL_CONTROLLERBUTTONDOWN;
        Input::FeedKey(KeyFromGamepadButton(ev.cbutton.button), down);
        // Start is the pad's Escape: it pauses a run and leaves the pause
        // screen wherever the game listens for Escape.
        if (ev.cbutton.button == SDL_CONTROLLER_BUTTON_START) Input::FeedKey(KeyCode::Escape, down);
        break;
      }
      default: break;
    }
  }
  return !_quit;
}

void Platform::Present() {
  if (!_renderer) return;
  SDL_RenderPresent(_renderer);
  _framesInFlight.AfterPresent();
  // What a crowded moment took and freed goes back to the system every few
  // seconds (under a millisecond for the game's heap), so a long session
  // holds what it uses now rather than its busiest frame so far.
  const uint64_t now = SDL_GetTicks64();
  if (now - _lastMemoryReturn >= kMemoryReturnMs) {
    _lastMemoryReturn = now;
    ReturnFreeMemory();
  }
  if (RenderSystem* rs = RenderSystem::Current()) _drawsAtPresent = rs->DrawCount();
  _presented = true;
}

bool Platform::SaveScreenshot(const std::string& pngPath, std::string& error) {
  if (!_renderer) {
    error = "the platform is not running";
    return false;
  }
  if (RenderSystem* rs = RenderSystem::Current(); rs && rs->DrawCount() == _drawsAtPresent) {
    // Before the first drawing, and after a Present, the back buffer holds
    // nothing defined.
    error = _presented ? "nothing was drawn since the last frame was presented (call RenderSystem::DrawNow first)"
                       : "nothing was drawn yet (call RenderSystem::DrawNow first)";
    return false;
  }
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(_renderer, &w, &h);
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot) {
    error = SDL_GetError();
    return false;
  }
  bool ok = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
  if (!ok) error = std::string("cannot read the frame: ") + SDL_GetError();
  if (ok) {
    // The frame is opaque whatever alpha the clear left behind.
    auto* px = static_cast<Uint32*>(shot->pixels);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) px[y * (shot->pitch / 4) + x] |= 0xFF000000u;
    }
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(pngPath).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (IMG_SavePNG(shot, pngPath.c_str()) != 0) {
      error = "cannot write " + pngPath + ": " + IMG_GetError();
      ok = false;
    }
  }
  SDL_FreeSurface(shot);
  return ok;
}

bool Platform::HasDisplay() {
#if defined(__ANDROID__) || defined(__APPLE__) || defined(_WIN32)
  return true;
#else
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool hasX11 = x11 && *x11;
  const bool hasWayland = wayland && *wayland;
  if (!hasX11 && !hasWayland) return false;
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    const char* d = SDL_GetCurrentVideoDriver();
    return d && std::strcmp(d, "offscreen") != 0 && std::strcmp(d, "dummy") != 0;
  }
  // Named drivers: SDL_VIDEODRIVER may say offscreen (tests), which proves nothing.
  for (const char* driver : {hasWayland ? "wayland" : nullptr, hasX11 ? "x11" : nullptr}) {
    if (!driver) continue;
    if (SDL_VideoInit(driver) == 0) {
      const bool displays = SDL_GetNumVideoDisplays() > 0;
      SDL_VideoQuit();
      if (displays) return true;
    }
  }
  return false;
#endif
}

std::string Platform::DefaultSaveFolder() {
  if (char* p = SDL_GetPrefPath("Hordefall", "Hordefall")) {
    std::string folder = p;
    SDL_free(p);
    return folder;
  }
  return "save";
}

bool Platform::IsMobile() const {
#if defined(__ANDROID__) || (defined(__APPLE__) && TARGET_OS_IPHONE)
  return true;
#else
  return false;
#endif
}

}  // namespace engine
