// The interface's keyboard and gamepad navigation on hand-built canvases:
// only what the pointer could reach takes the focus, the nearest control in
// the pressed direction gets it, and the frame is drawn around it.

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIFixture.h"
#include "engine/render/Screen.h"

namespace {

using engine::KeyCode;
using engine::Vector2;

class NavigationTest : public test::UIFixture {
 protected:
  NavigationTest() { engine::Input::Reset(); }
  ~NavigationTest() override { engine::Input::Reset(); }

  engine::Button* MakeButton(const std::string& name, engine::Component* parent, Vector2 at, Vector2 size = {80, 60}) {
    engine::Image* image = MakeImage(name, parent, at, size);
    return image->GetGameObject()->AddComponent<engine::Button>();
  }
  void Press(KeyCode key) {
    engine::Input::Script().Tap(key);
    for (int i = 0; i < 2; ++i) {
      engine::Input::BeginFrame();
      Step();
    }
  }
  std::string Focused() {
    engine::Selectable* s = ui.Navigation().Focused();
    return s ? s->GetGameObject()->GetName() : "(none)";
  }
};

TEST_F(NavigationTest, OnlyReachableControlsTakeTheFocusAndDirectionsPickTheNearestAhead) {
  engine::Canvas* canvas = MakeCanvas();
  // A 3 x 2 grid; the middle of the top row is switched off, a hidden one
  // sits under a cover, and one keeps out of navigation.
  MakeButton("TopLeft", canvas, {-200, 100});
  MakeButton("TopMiddle", canvas, {0, 100})->SetInteractable(false);
  MakeButton("TopRight", canvas, {200, 100});
  MakeButton("BottomLeft", canvas, {-200, -100});
  MakeButton("BottomMiddle", canvas, {0, -100})->SetNavigation(engine::Selectable::Navigation::None);
  MakeButton("Covered", canvas, {200, -100});
  MakeImage("Cover", canvas, {200, -100}, {120, 100});
  Step();

  std::vector<std::string> names;
  for (const auto& c : ui.Navigation().Candidates(ui)) names.push_back(c.selectable->GetGameObject()->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"TopLeft", "TopRight", "BottomLeft"}));

  Press(KeyCode::DownArrow);  // shows the frame on the first in reading order
  EXPECT_EQ(Focused(), "TopLeft");
  Press(KeyCode::RightArrow);
  EXPECT_EQ(Focused(), "TopRight") << "past the switched-off one";
  Press(KeyCode::DownArrow);
  EXPECT_EQ(Focused(), "TopRight") << "the one below is covered";
  Press(KeyCode::LeftArrow);
  Press(KeyCode::DownArrow);
  EXPECT_EQ(Focused(), "BottomLeft");

  // A screen over all of it takes the focus to its own control.
  engine::Canvas* over = MakeCanvas("Over", 1.0f, 5);
  MakeImage("Dim", over, {0, 0}, {1000, 500});
  engine::Button* ok = MakeButton("Ok", over, {0, 0});
  int clicks = 0;
  ok->OnClick.Add([&] { ++clicks; });
  engine::Input::BeginFrame();
  Step();
  EXPECT_EQ(Focused(), "Ok");
  Press(KeyCode::GamepadSouth);
  EXPECT_EQ(clicks, 1);
}

class NavigationDrawingTest : public NavigationTest {
 protected:
  NavigationDrawingTest() {
    engine::Screen::SetSize(200, 100);
    surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ui.SetRenderer(renderer);
  }
  ~NavigationDrawingTest() override {
    ui.SetRenderer(nullptr);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  SDL_Color At(int x, int y) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    ui.Draw();
    const Uint32 p = static_cast<const Uint32*>(surface->pixels)[(99 - y) * (surface->pitch / 4) + x];
    SDL_Color c;
    SDL_GetRGBA(p, surface->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
};

TEST_F(NavigationDrawingTest, TheFrameSurroundsTheFocusedControlOnlyWhileShown) {
  engine::Canvas* canvas = MakeCanvas();
  engine::Button* b = MakeButton("Only", canvas, {0, 0}, {40, 20});
  b->GetComponent<engine::Image>()->SetColor(engine::Color(0, 0, 1, 1));
  Step();
  // The button spans x 80..120, y 40..60: the frame lies just outside.
  EXPECT_EQ(At(100, 61).r, 0);
  Press(KeyCode::Return);
  ASSERT_TRUE(ui.Navigation().IsFrameVisible());
  const SDL_Color frame = At(100, 61);
  EXPECT_GT(frame.r, 150);
  EXPECT_GT(frame.g, 100);
  EXPECT_EQ(At(100, 50).b, 255) << "the frame leaves the control itself alone";
  EXPECT_GT(At(78, 50).r, 150);
  ui.Navigation().Hide();
  EXPECT_EQ(At(100, 61).r, 0);
}

}  // namespace
