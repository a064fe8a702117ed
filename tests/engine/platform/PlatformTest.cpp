// The SDL backend in headless mode: the offscreen window and renderer, the
// events it turns into input and quitting, and the screenshot PNG of what
// the render system drew, read back pixel by pixel.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a headless platform of 400 by 300 pixels. Only the screenshot test makes a
// render system, so render stays null in the others.
class PlatformTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    engine::RegisterRenderTypes();
    // Input is static state shared by the whole process; keys or touches left by an earlier test
    // would show up in this one.
    engine::Input::Reset();
    engine::PlatformOptions options;
    options.headless = true;
    options.width = 400;
    options.height = 300;
    std::string error;
    ASSERT_TRUE(platform.Init(options, error)) << error;
    // Only the path is built here. The folder does not exist yet, so SaveScreenshot has to create
    // it.
    shot = (fs::temp_directory_path() / ("hf_platform_" + std::to_string(::getpid())) / "shot.png").string();
  }
  void TearDown() override {
    // The engine lets go of the system before it is freed, and the system is freed before the
    // platform shuts down the renderer it draws with.
    if (render) engine.RemoveSystem(render.get());
    render.reset();
    platform.Shutdown();
    std::error_code ec;
    fs::remove_all(fs::path(shot).parent_path(), ec);
  }

  // A square sprite of one colour, made in code.
  void MakeSprite(const std::string& name, SDL_Color c) {
    // Needs render to be set first. The surface stays owned by this method, which frees it once
    // the sprite library has been given it. RGBA32 fixes the byte order to red, green, blue, alpha
    // on any machine.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    render->Sprites().AddSurface(name, s);
    SDL_FreeSurface(s);
  }

  engine::Platform platform;
  std::unique_ptr<engine::RenderSystem> render;
  std::string shot;
};

TEST_F(PlatformTest, HeadlessRunsOnTheOffscreenDriverAtTheAskedSize) {
  EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
  EXPECT_EQ(engine::Platform::Current(), &platform);
  EXPECT_EQ(platform.Width(), 400);
  EXPECT_EQ(platform.Height(), 300);
  EXPECT_EQ(engine::Screen::Width(), 400) << "the screen the cameras project onto";
  EXPECT_TRUE(platform.HasAudio()) << "the dummy audio driver";
  EXPECT_FALSE(platform.IsMobile());
  EXPECT_FALSE(engine::Platform::DefaultSaveFolder().empty());
}

TEST_F(PlatformTest, SystemEventsBecomeInputAndQuitting) {
  SDL_Event key{};
  // The events go through SDL's own queue, so PollEvents meets them the same way as events from
  // real devices.
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_A;
  SDL_PushEvent(&key);
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 987654;
  // SDL gives finger positions as fractions of the window with y down: 0.25 * 400 = 100 across and
  // 0.25 * 300 = 75 from the top, which is 300 - 75 = 225 with y up.
  finger.tfinger.x = 0.25f;
  finger.tfinger.y = 0.25f;
  SDL_PushEvent(&finger);
  ASSERT_TRUE(platform.PollEvents());
  EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::A));
  EXPECT_EQ(engine::Input::GetAxisRaw("Horizontal"), -1);
  ASSERT_EQ(engine::Input::TouchCount(), 1);
  EXPECT_EQ(engine::Input::GetTouch(0).fingerId, 0) << "SDL's finger ids become small ones";
  EXPECT_EQ(engine::Input::GetTouch(0).position, engine::Vector2(100, 225)) << "pixels, y up";

  // The same event is sent again as a release. The finger gets no new event, so its touch must go
  // from begun to stationary by the poll alone.
  key.type = SDL_KEYUP;
  SDL_PushEvent(&key);
  ASSERT_TRUE(platform.PollEvents());
  EXPECT_TRUE(engine::Input::GetKeyUp(engine::KeyCode::A));
  EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Stationary) << "each poll begins a frame";

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(platform.PollEvents());
}

TEST_F(PlatformTest, TheScreenshotHoldsTheDrawnSprites) {
  render = std::make_unique<engine::RenderSystem>(platform.Renderer());
  engine.AddSystem(render.get());
  // Steps then simulate without drawing, and a picture is made only through DrawNow or
  // RequestDraw.
  render->SetDrawEveryFrame(false);  // as headless runs do
  MakeSprite("red", {255, 0, 0, 255});
  MakeSprite("blue", {0, 0, 255, 255});
  auto* cam = engine::GameObject::Create("Main Camera");
  // Ten units up and ten back with a pitch of 45 degrees, the camera looks at the origin, and the
  // three sprites lie around it.
  cam->GetTransform()->SetPosition({0, 10, -10});
  cam->GetTransform()->SetEulerAngles({45, 0, 0});
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->SetBackgroundColor({0, 0.5f, 0, 1});
  const engine::Vector3 places[] = {{-3, 0, 0}, {3, 0, 0}, {0, 0, 4}};
  const char* sprites[] = {"red", "blue", "red"};
  for (int i = 0; i < 3; ++i) {
    auto* go = engine::GameObject::Create("Unit");
    go->GetTransform()->SetPosition(places[i]);
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->SetSprite(sprites[i]);
    // A sprite of 32 pixels at 32 pixels per unit is one world unit wide, which leaves open
    // background between places that are several units apart.
    r->SetPixelsPerUnit(32);
  }
  Step(30);  // the simulation runs; nothing is drawn
  EXPECT_FALSE(render->DrewThisFrame());
  std::string error;
  EXPECT_FALSE(platform.SaveScreenshot(shot, error)) << "nothing drawn yet";

  render->DrawNow();
  ASSERT_TRUE(platform.SaveScreenshot(shot, error)) << error;
  SDL_Surface* loaded = IMG_Load(shot.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // IMG_Load picks the pixel format by the file, so the picture is converted before single bytes
  // are read as red, green, blue and alpha.
  SDL_Surface* pic = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  EXPECT_EQ(pic->w, 400);
  EXPECT_EQ(pic->h, 300);
  // Reads the picture where the camera projects a world point. Screen y runs up while rows run
  // down, so a screen y of 225 is row 300 - 1 - 225 = 74. Rows are stepped by pitch, as they may
  // be padded beyond four bytes a pixel.
  auto pixel = [&](engine::Vector3 world) {
    const engine::Vector3 s = camera->WorldToScreenPoint(world);
    const int x = static_cast<int>(s.x), y = pic->h - 1 - static_cast<int>(s.y);
    const auto* p = static_cast<const uint8_t*>(pic->pixels) + y * pic->pitch + x * 4;
    return std::array<int, 4>{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(pixel(places[0]), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(pixel(places[1]), (std::array<int, 4>{0, 0, 255, 255}));
  EXPECT_EQ(pixel(places[2]), (std::array<int, 4>{255, 0, 0, 255}));
  // The green of 0.5 is 127.5 on the byte scale and is stored as 128.
  EXPECT_EQ(pixel({0, 0, -2}), (std::array<int, 4>{0, 128, 0, 255})) << "the background between them";
  SDL_FreeSurface(pic);

  // Presented, the back buffer means nothing any more: draw again first.
  platform.Present();
  EXPECT_FALSE(platform.SaveScreenshot(shot, error));
  // The message has to tell the caller which call is needed before another screenshot.
  EXPECT_NE(error.find("DrawNow"), std::string::npos);
  // Asks for a drawing in the next step even though drawing every frame is off.
  render->RequestDraw();
  Step(1);
  EXPECT_TRUE(platform.SaveScreenshot(shot, error)) << error;
}

TEST(PlatformDisplayTest, NoDisplayVariableMeansNoDisplay) {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // The values are copied before unsetenv, because the pointers from getenv may no longer be valid
  // once the environment changes.
  const std::string savedDisplay = display ? display : "", savedWayland = wayland ? wayland : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  EXPECT_FALSE(engine::Platform::HasDisplay());
  // Put back only if it was set before: a variable that is set but empty is not the same as an
  // unset one.
  if (display) setenv("DISPLAY", savedDisplay.c_str(), 1);
  if (wayland) setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
}

}  // namespace
