// Damage numbers drawn from a digit atlas: a number's glyphs, laid out from
// the atlas, make the same picture as the label of its text rendered whole;
// and the floating-numbers layer draws every number it holds in one call,
// at the camera's screen point of its world point, until it is removed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "UIFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/DigitAtlas.h"
#include "engine/ui/FloatingNumbers.h"
#include "engine/ui/UIResources.h"

namespace {

using engine::Color;
using engine::Vector2;

class FloatingNumbersTest : public test::UIFixture {
 protected:
  FloatingNumbersTest() {
    engine::Screen::SetSize(400, 200);
    surface = SDL_CreateRGBSurfaceWithFormat(0, 400, 200, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ui.SetRenderer(renderer);
  }
  ~FloatingNumbersTest() override {
    ui.SetRenderer(nullptr);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  void Clear() {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
  }
  // Red of the pixel at SDL's (x, y), y down.
  int Red(int x, int y) const {
    const Uint32 p = static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x];
    SDL_Color c;
    SDL_GetRGBA(p, surface->format, &c.r, &c.g, &c.b, &c.a);
    return c.r;
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
};

TEST_F(FloatingNumbersTest, GlyphsFromTheAtlasMakeThePictureOfTheWholeText) {
  engine::UIResources& res = ui.Resources();
  for (int px : {27, 46}) {
    TTF_Font* font = res.Fonts().Get("fonts/display.otf", px);
    ASSERT_NE(font, nullptr);
    engine::DigitAtlas* atlas = res.Digits("fonts/display.otf", px);
    ASSERT_NE(atlas, nullptr);
    for (const std::string text : {"1", "11", "17", "-3", "480", "1024", "+25", "99999"}) {
      int pen[engine::DigitAtlas::kMaxRun];
      const int width = atlas->Layout(text, pen);
      int w = 0, h = 0;
      TTF_SizeUTF8(font, text.c_str(), &w, &h);
      EXPECT_NEAR(width, w, 1) << text << " at " << px << " px";
      EXPECT_EQ(atlas->Height(), h);
      // The whole text rendered by SDL_ttf beside the atlas's glyphs, in red.
      SDL_Surface* whole = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 0, 0, 255});
      ASSERT_NE(whole, nullptr);
      Clear();
      SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, whole);
      const SDL_Rect left{10, 10, whole->w, whole->h};
      SDL_RenderCopy(renderer, t, nullptr, &left);
      SDL_DestroyTexture(t);
      SDL_SetTextureColorMod(atlas->Texture(), 255, 0, 0);
      int tw = 0, th = 0;
      SDL_QueryTexture(atlas->Texture(), nullptr, nullptr, &tw, &th);
      for (size_t k = 0; k < text.size(); ++k) {
        const engine::DigitAtlas::Glyph* g = atlas->Find(text[k]);
        ASSERT_NE(g, nullptr);
        const SDL_Rect src{static_cast<int>(std::lround(g->uvMin.x * tw)), 0, g->width, atlas->Height()};
        const SDL_Rect dst{200 + pen[k], 10, g->width, atlas->Height()};
        SDL_RenderCopy(renderer, atlas->Texture(), &src, &dst);
      }
      SDL_SetTextureColorMod(atlas->Texture(), 255, 255, 255);
      int differing = 0, inked = 0;
      for (int y = 10; y < 10 + whole->h; ++y) {
        for (int x = 0; x < whole->w; ++x) {
          const int a = Red(10 + x, y), b = Red(200 + x, y);
          inked += a > 128;
          differing += std::abs(a - b) > 48;
        }
      }
      SDL_FreeSurface(whole);
      EXPECT_GT(inked, 0) << text;
      // Kerning and sub-pixel rounding may shift an edge; the glyphs stay the same.
      EXPECT_LE(differing, inked / 20 + 2) << text << " at " << px << " px";
    }
  }
}

TEST_F(FloatingNumbersTest, TheLayerDrawsEveryNumberInOneCallWhereItsPointIsUntilRemoved) {
  auto* cameraObject = engine::GameObject::Create("Camera");
  cameraObject->GetTransform()->SetPosition({0, 10, 0});
  cameraObject->GetTransform()->SetEulerAngles({90, 0, 0});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetMain(true);
  engine::Canvas* canvas = MakeCanvas();
  engine::RectTransform* rect = MakeRect("Numbers", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* layer = rect->GetGameObject()->AddComponent<engine::FloatingNumbers>();
  engine::FloatingNumbers::Style style;
  engine::FloatingNumbers::Label label;
  label.font = "fonts/display.otf";
  label.fontSize = 40;
  label.tinted = true;
  label.rect = engine::Rect(-60, -20, 120, 40);
  style.labels = {label};
  const int id = layer->StyleId(style);
  EXPECT_EQ(layer->StyleId(style), id);
  const float now = engine::Time::GameTime();
  const uint32_t a = layer->Add({0, 0, 0}, now, "1", Color(1, 0, 0, 1), id);
  const uint32_t b = layer->Add({0, 0, 0}, now, "22", Color(1, 0, 0, 1), id);
  layer->SetText(b, "2222");
  Clear();
  ui.Draw();
  EXPECT_EQ(layer->LastDrawnNumbers(), 2);
  EXPECT_EQ(layer->LastDrawnQuads(), 5);
  EXPECT_EQ(ui.Batch().LastDrawCalls(), 1);
  // The point under the camera is the middle of the screen: ink there.
  int ink = 0;
  for (int y = 80; y < 120; ++y) {
    for (int x = 160; x < 240; ++x) ink += Red(x, y) > 128;
  }
  EXPECT_GT(ink, 20);
  layer->Remove(a);
  layer->Remove(a);  // once is enough
  EXPECT_EQ(layer->Count(), 1);
  layer->Remove(b);
  Clear();
  ui.Draw();
  EXPECT_EQ(layer->LastDrawnNumbers(), 0);
  ink = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 400; ++x) ink += Red(x, y) > 128;
  }
  EXPECT_EQ(ink, 0);
}

}  // namespace
