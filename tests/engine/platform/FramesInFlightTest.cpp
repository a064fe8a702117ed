// The bound on presented frames the GL driver may still be drawing: on SDL's
// GL renderer the fences never outnumber it however many frames are
// presented; on a renderer without GL it stays out of the way.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/platform/FramesInFlight.h"

namespace {

// Owns a small window and its renderer for the length of one test, on the render driver it is
// asked for. If video cannot start, the constructor returns early and both pointers stay null, so
// each test checks IsGl() or the renderer before it draws.
struct Offscreen {
  explicit Offscreen(const char* renderDriver) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, renderDriver);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    window = SDL_CreateWindow("test", 0, 0, 64, 64, 0);
    if (window) renderer = SDL_CreateRenderer(window, -1, 0);
  }
  // The renderer goes before the window it draws to, and the hint is reset so the next test starts
  // from SDL's own choice.
  ~Offscreen() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
  }
  // The hint is only a preference: SDL may fall back to another driver, so the name of the
  // renderer it really made is compared.
  bool IsGl() const {
    SDL_RendererInfo info{};
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && std::strcmp(info.name, "opengl") == 0;
  }
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
};

void DrawAndPresent(SDL_Renderer* renderer, engine::FramesInFlight& frames, int count) {
  for (int i = 0; i < count; ++i) {
    // The red value wraps at 256, so i = 7 gives 280 - 256 = 24.
    SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(i * 40), 80, 160, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    frames.AfterPresent();
  }
}

TEST(FramesInFlightTest, OnGlTheDriverIsNeverMoreThanTheBoundBehind) {
  Offscreen screen("opengl");
  if (!screen.IsGl()) GTEST_SKIP() << "no GL renderer here";
  engine::FramesInFlight frames;
  ASSERT_TRUE(frames.Start(screen.renderer));
  DrawAndPresent(screen.renderer, frames, 1);
  EXPECT_EQ(frames.Outstanding(), 1);
  // With the first one, 21 frames are presented by now, and the count must sit exactly at the
  // bound.
  DrawAndPresent(screen.renderer, frames, 20);
  EXPECT_EQ(frames.Outstanding(), engine::FramesInFlight::kMaxFrames);
  // Stopped while the renderer still exists; screen is destroyed after frames.
  frames.Stop();
  EXPECT_FALSE(frames.Active());
  EXPECT_EQ(frames.Outstanding(), 0);
}

TEST(FramesInFlightTest, WithoutGlItDoesNothing) {
  Offscreen screen("software");
  ASSERT_NE(screen.renderer, nullptr) << SDL_GetError();
  engine::FramesInFlight frames;
  EXPECT_FALSE(frames.Start(screen.renderer));
  // AfterPresent must be callable even though Start refused the renderer.
  DrawAndPresent(screen.renderer, frames, 5);
  EXPECT_EQ(frames.Outstanding(), 0);
  EXPECT_FALSE(frames.Start(nullptr));
}

}  // namespace
