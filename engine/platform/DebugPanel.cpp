/*
 * Runs the panel's ImGui context from construction to destruction. AfterUpdate times the frame and
 * reads the opening gestures, ProcessEvent feeds ImGui while the panel is open, and Render goes
 * through DrawNow to Frame, which builds the window from DebugOptionsRegistry. The panel opens
 * only through SetOpen, which needs both _enabled and _ready, so a panel whose ImGui did not start
 * stays shut.
 */
#include "engine/platform/DebugPanel.h"

#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/DebugOptions.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
DebugPanel* g_current = nullptr;
}

// The panel becomes the current one even without a window or renderer. In that case no ImGui
// context is made and _ready stays false, which keeps every later ImGui call out of reach.
DebugPanel::DebugPanel(SDL_Window* window, SDL_Renderer* renderer)
    : _window(window), _renderer(renderer), _previous(g_current) {
  g_current = this;
  if (!_window || !_renderer) return;
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing written beside the game
  ImGui::StyleColorsDark();
  _ready = ImGui_ImplSDL2_InitForSDLRenderer(_window) && ImGui_ImplSDLRenderer_Init(_renderer);
  if (!_ready) Log::Error("debug panel: ImGui does not start on this renderer");
}

DebugPanel::~DebugPanel() {
  // The backends go before the context, since their state hangs on it.
  if (_ready) {
    ImGui_ImplSDLRenderer_Shutdown();
    ImGui_ImplSDL2_Shutdown();
  }
  if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
  if (g_current == this) g_current = _previous;
}

DebugPanel* DebugPanel::Current() { return g_current; }

void DebugPanel::SetEnabled(bool enabled) {
  _enabled = enabled;
  // Disabling also closes, so enabling again does not bring the panel back by itself.
  if (!enabled) _open = false;
}

void DebugPanel::SetOpen(bool open) { _open = open && _enabled && _ready; }

bool DebugPanel::ProcessEvent(const SDL_Event& event) {
  if (!_open || !_ready) return false;
  // ImGui gets every event before the answer is worked out. The capture flags were set by its last
  // frame, so they tell where the pointer and focus were then.
  ImGui_ImplSDL2_ProcessEvent(&event);
  const ImGuiIO& io = ImGui::GetIO();
  switch (event.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL: return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT: return io.WantCaptureKeyboard;
    default: return false;
  }
}

void DebugPanel::AfterUpdate() {
  const uint64_t now = SDL_GetPerformanceCounter();
  // The first call has nothing to measure from and only stores the counter.
  if (_lastCounter != 0) {
    const float ms =
        static_cast<float>(static_cast<double>(now - _lastCounter) * 1000.0 / SDL_GetPerformanceFrequency());
    // The first sample is taken whole, then each frame moves the figure a tenth of the way: at 16
    // ms, a frame of 36 ms gives 18.
    _frameMs = _frameMs == 0 ? ms : _frameMs + (ms - _frameMs) * 0.1f;
  }
  _lastCounter = now;
  if (!_enabled) return;
  // A third finger coming down opens or closes it, as F1 does.
  const int touches = Input::TouchCount();
  // Only the step from below three to three or more counts, so fingers held down, or a fourth one,
  // do not toggle again.
  const bool threeFingers = touches >= 3 && _lastTouchCount < 3;
  _lastTouchCount = touches;
  if (Input::GetKeyDown(KeyCode::F1) || threeFingers) SetOpen(!_open);
}

void DebugPanel::Render() {
  // Without a current RenderSystem there is no world frame to wait for, and the panel is drawn.
  if (RenderSystem* world = RenderSystem::Current(); world && !world->DrewThisFrame()) return;
  DrawNow();
}

void DebugPanel::DrawNow() {
  if (!_open || !_ready) return;
  // ImGui sizes a new window in a frame it does not show; a panel that was
  // not drawn the frame before (just opened, or a headless screenshot) runs
  // that frame first.
  if (_drawnFrame != Time::FrameCount() - 1 && _drawnFrame != Time::FrameCount()) Frame(false);
  Frame(true);
  // Lets the next frame, or a second draw in this one, skip the sizing frame.
  _drawnFrame = Time::FrameCount();
}

// Both kinds of frame build the whole window, so a readout's function may run twice in one game
// frame and should change nothing.
void DebugPanel::Frame(bool submit) {
  // The backends come before ImGui::NewFrame, which uses the display size, time and input they
  // supply.
  ImGui_ImplSDLRenderer_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // An output of 1080 by 2400 gives a font scale of 1.5; a shorter side of 720 or less gives 1.
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(_renderer, &w, &h);
  // Readable on a phone: the font grows with the shorter side.
  ImGui::GetIO().FontGlobalScale = std::max(1.0f, std::min(w, h) / 720.0f);
  ImGui::NewFrame();
  ImGui::SetNextWindowPos(ImVec2(12, 12), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.85f);
  if (ImGui::Begin("Debug options", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
    if (ImGui::CollapsingHeader("Figures", ImGuiTreeNodeFlags_DefaultOpen)) {
      ImGui::Text("frame time      %6.2f ms", _frameMs);
      ImGui::Text("fixed steps     %d this frame", Time::FixedStepsThisFrame());
      ImGui::Text("time scale      %.2f", Time::TimeScale());
      for (const auto& r : DebugOptionsRegistry::Readouts()) {
        const std::string text = r.text ? r.text() : std::string();
        ImGui::Text("%-15s %s", r.name.c_str(), text.c_str());
      }
    }
    // Options grouped by category, in the order the categories first appear.
    std::vector<std::string> categories;
    for (const auto& c : DebugOptionsRegistry::Containers()) {
      for (const auto& o : c.options) {
        if (std::find(categories.begin(), categories.end(), o.category) == categories.end()) {
          // The names are copied, so an action that changes the registry does not disturb the loop
          // over categories below.
          categories.push_back(o.category);
        }
      }
    }
    for (const std::string& category : categories) {
      if (!ImGui::CollapsingHeader(category.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
      // Actions run after the loop: one may change the list.
      std::function<void()> chosen;
      for (const auto& c : DebugOptionsRegistry::Containers()) {
        for (const auto& o : c.options) {
          if (o.category == category && ImGui::Button(o.name.c_str())) chosen = o.action;
        }
      }
      // chosen is a copy too, so an action may remove its own container while it runs. A press
      // seen in a frame that is not submitted is dropped.
      if (chosen && submit) chosen();
    }
  }
  // End is due even when Begin returned false for a collapsed window.
  ImGui::End();
  ImGui::Render();
  if (submit) ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine
