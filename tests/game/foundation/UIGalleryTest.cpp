// The interface gallery scene, loaded from content and driven by a scripted
// pointer: its layout stays on screen in landscape and portrait, and its
// controls answer. With HF_UI_GALLERY_PNG set to a folder, the test also
// writes what it drew there (gallery-<width>x<height>.png) for a look.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedPointerSource.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIRegistration.h"
#include "engine/ui/UISystem.h"
#include "game/foundation/FoundationRegistration.h"
#include "game/foundation/UIScreen.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vector2;

// Opens the gallery scene on an in-memory surface, finds its elements by path and feeds them
// pointer input. Open must come first, since it sets the screen size, registers the types, creates
// the renderer and loads the scene that the other helpers read. Scripted input takes effect as
// frames are stepped, and Draw clears the surface before such a step. The fixture owns the surface
// and renderer, and whoever frees them early must also set them to null.
std::string GeneratedContentDir() {
  char* base = SDL_GetBasePath();
  // SDL_GetBasePath may return null, from which a std::string must not be built. The text is
  // copied here because the SDL buffer is freed on the next line.
  std::string dir = base ? base : "";
  SDL_free(base);
  return (std::filesystem::path(dir) / ".." / "content").lexically_normal().string();
}

class UIGalleryTest : public test::EngineFixture {
 protected:
  // The ASSERT checks return only from this function, not from the test that calls it, so each
  // caller asks HasFatalFailure before it goes on.
  void Open(int width, int height) {
    engine::Screen::SetSize(width, height);
    engine::Screen::ClearSafeArea();
    // The types are registered before the scene is loaded, as the loader has to create these
    // components from the scene's content.
    engine::RegisterUITypes();
    RegisterFoundationTypes();
    engine::RegisterRenderTypes();
    assets.SetRoots({test::ContentDir(), GeneratedContentDir()});
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    // A software renderer draws straight into the surface, so no window is needed and the pixels
    // can be saved later. The surface must outlive the renderer.
    renderer = SDL_CreateSoftwareRenderer(surface);
    ui.SetRenderer(renderer);
    ui.SetPointerSource(&pointer);
    engine.AddSystem(&ui);
    engine.Scenes().SetBuilder(&assets);
    engine.Scenes().SetBuildList({{"ui-gallery", "scenes/ui-gallery.json"}});
    ASSERT_TRUE(engine.Scenes().LoadScene("ui-gallery"));
    Draw();
    ASSERT_TRUE(log.Errors().empty()) << log.Errors().front();
    root = engine::GameObject::Find("Canvas");
    ASSERT_NE(root, nullptr);
  }
  ~UIGalleryTest() override {
    // The ui member is destroyed before the base fixture, so it is taken out of the engine here;
    // otherwise the engine would keep a pointer to a dead system.
    engine.RemoveSystem(&ui);
    ui.SetRenderer(nullptr);
    // Both are null when the layout test has already freed them. The renderer goes first because
    // it draws into the surface.
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  void Draw() {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    Step();
  }
  template <class T>
  T* Get(const std::string& path) {
    engine::Transform* t = root->GetTransform()->Find(path);
    // This is EXPECT and not ASSERT because a function that returns a value cannot use ASSERT. A
    // wrong path is reported by name and gives null.
    EXPECT_NE(t, nullptr) << path;
    return t ? t->GetGameObject()->GetComponent<T>() : nullptr;
  }
  Vector2 CentreOf(const std::string& path) {
    auto* rt = Get<engine::RectTransform>(path);
    // The fallback point lies outside the screen, which starts at (0, 0), so a tap on it cannot
    // land on a control by chance.
    return rt ? rt->GetWorldRect().Center() : Vector2(-1, -1);
  }
  void SavePicture() {
    const char* folder = std::getenv("HF_UI_GALLERY_PNG");
    if (!folder || !*folder) return;
    // The name depends on the size alone, so a later picture of the same size replaces the earlier
    // one.
    const std::string file = std::string(folder) + "/gallery-" + std::to_string(surface->w) + "x" +
                             std::to_string(surface->h) + ".png";
    EXPECT_EQ(IMG_SavePNG(surface, file.c_str()), 0) << IMG_GetError();
  }

  engine::LogCapture log;
  engine::AssetDatabase assets;
  engine::ScriptedPointerSource pointer;
  engine::UISystem ui;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  engine::GameObject* root = nullptr;
};

TEST_F(UIGalleryTest, TheLayoutStaysOnScreenInLandscapeAndPortrait) {
  for (const Vector2 size : {Vector2(1920, 1080), Vector2(1080, 2340)}) {
    Open(static_cast<int>(size.x), static_cast<int>(size.y));
    if (HasFatalFailure()) return;
    SavePicture();
    // Every drawn element lies inside the screen, and the six cards do not
    // overlap one another.
    const engine::Rect screen(0, 0, size.x, size.y);
    for (const engine::UIElement& e : ui.Elements()) {
      const engine::Rect r = e.graphic->GetRectTransform()->GetWorldRect();
      EXPECT_TRUE(screen.Contains(r.Min()) && screen.Contains(r.Max()))
          << e.graphic->GetTransform()->Path() << " at " << size.x << "x" << size.y;
    }
    const char* cards[] = {"Buttons", "Bars", "Icons", "Text", "Joystick", "Group"};
    for (int i = 0; i < 6; ++i) {
      // Starting at i + 1 visits each pair of cards once and never compares a card with itself.
      for (int j = i + 1; j < 6; ++j) {
        const engine::Rect a = Get<engine::RectTransform>(std::string("Gallery/Sections/") + cards[i])->GetWorldRect();
        const engine::Rect b = Get<engine::RectTransform>(std::string("Gallery/Sections/") + cards[j])->GetWorldRect();
        // Two rectangles are apart when one ends before the other begins on either axis. Edges
        // that just touch count as apart: a card ending at x = 500 and one starting at 500 pass.
        const bool apart = a.XMax() <= b.XMin() || b.XMax() <= a.XMin() || a.YMax() <= b.YMin() || b.YMax() <= a.YMin();
        EXPECT_TRUE(apart) << cards[i] << " overlaps " << cards[j];
      }
    }
    // The canvas scale keeps texts readable: the body size of 24 units
    // stays above 20 pixels on both screens.
    EXPECT_GT(Get<engine::RectTransform>("Gallery")->GetWorldRect().height, 1000);
    // The next round calls Open again on the same fixture, which adds the system and creates a new
    // surface and renderer. This round's are taken down first, so nothing is added twice or
    // leaked, and the nulls keep the destructor from freeing them again.
    engine.Scenes().UnloadScene(engine.Scenes().GetSceneByName("ui-gallery"));
    engine.RemoveSystem(&ui);
    ui.SetRenderer(nullptr);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    renderer = nullptr;
    surface = nullptr;
    Step();
  }
}

TEST_F(UIGalleryTest, AScriptedPointerDrivesTheControls) {
  Open(1080, 2340);
  if (HasFatalFailure()) return;
  int played = 0, locked = 0, backs = 0;
  Get<engine::Button>("Gallery/Sections/Buttons/Row/Play")->OnClick.Add([&] { ++played; });
  Get<engine::Button>("Gallery/Sections/Buttons/Row/Locked")->OnClick.Add([&] { ++locked; });
  Get<UIScreen>("Gallery")->OnBackButton.Add([&](UIScreen*) { ++backs; });

  pointer.Tap(0, CentreOf("Gallery/Sections/Buttons/Row/Play"));
  // Each tap has its own pointer id, so the three are separate touches. The locked button is
  // tapped like the others, and its count must stay at 0.
  pointer.Tap(1, CentreOf("Gallery/Sections/Buttons/Row/Locked"));
  pointer.Tap(2, CentreOf("Gallery/TitleBar/Back"));
  Step(2);
  EXPECT_EQ(played, 1);
  EXPECT_EQ(locked, 0);
  EXPECT_EQ(backs, 1);

  // The faded group lets nothing through to its button.
  int bought = 0;
  Get<engine::Button>("Gallery/Sections/Group/Faded/Buy")->OnClick.Add([&] { ++bought; });
  pointer.Tap(0, CentreOf("Gallery/Sections/Group/Faded/Buy"));
  Step(2);
  EXPECT_EQ(bought, 0);

  // Dragging the slider's track sets its value.
  auto* slider = Get<engine::Slider>("Gallery/Sections/Bars/Volume");
  const engine::Rect track = Get<engine::RectTransform>("Gallery/Sections/Bars/Volume/HandleArea")->GetWorldRect();
  // The press at a quarter of the track and the move to nine tenths differ on purpose: a final
  // value near 0.9 shows that the slider follows the drag and does not stop at the press.
  pointer.Press(0, {track.x + track.width * 0.25f, track.Center().y});
  pointer.MoveTo(0, {track.x + track.width * 0.9f, track.Center().y});
  pointer.Release(0);
  Step(3);
  EXPECT_NEAR(slider->GetValue(), 0.9f, 0.01f);

  // The joystick shows under the finger and steers while dragged.
  auto* joystick = Get<engine::FloatingJoystick>("Gallery/Sections/Joystick/Area");
  // The touch starts 40 to the left of the centre, so the joystick is tried away from its area's
  // middle. The 500 drag to the right is long enough to push the direction to its limit of 1.
  const Vector2 at = CentreOf("Gallery/Sections/Joystick/Area") + Vector2(-40, 0);
  pointer.Press(3, at);
  pointer.MoveTo(3, at + Vector2(500, 0));
  Draw();
  Draw();
  // The picture is taken before the release, while the joystick is still visible, because letting
  // go hides it and resets its direction to zero.
  SavePicture();
  EXPECT_TRUE(joystick->GetBackground()->GetGameObject()->IsActiveSelf());
  EXPECT_FLOAT_EQ(joystick->Direction().x, 1.0f);
  pointer.Release(3);
  Step();
  EXPECT_EQ(joystick->Direction(), Vector2(0, 0));
  EXPECT_FALSE(joystick->GetBackground()->GetGameObject()->IsActiveSelf());
}

}  // namespace
