// Damage numbers drawn from a digit atlas: a number's glyphs, laid out from
// the atlas, make the same picture as the label of its text rendered whole;
// the floating-numbers layer draws every number it holds in one call, at
// the camera's screen point of its world point, until it is removed; and
// that call keeps its place between what is drawn behind and in front.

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
  // A main camera looking straight down at the world's origin.
  void MakeCamera() {
    auto* cameraObject = engine::GameObject::Create("Camera");
    cameraObject->GetTransform()->SetPosition({0, 10, 0});
    cameraObject->GetTransform()->SetEulerAngles({90, 0, 0});
    cameraObject->AddComponent<engine::Camera>()->SetMain(true);
  }
  // A layer over the whole canvas and the id of its style (kept in style):
  // one label of 40 px in the number's colour, centred on its point.
  engine::FloatingNumbers* MakeLayer(engine::Canvas* canvas, int& id) {
    engine::RectTransform* rect = MakeRect("Numbers", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* layer = rect->GetGameObject()->AddComponent<engine::FloatingNumbers>();
    engine::FloatingNumbers::Label label;
    label.font = "fonts/display.otf";
    label.fontSize = 40;
    label.tinted = true;
    label.rect = engine::Rect(-60, -20, 120, 40);
    style.labels = {label};
    id = layer->StyleId(style);
    return layer;
  }
  engine::FloatingNumbers::Style style;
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
  MakeCamera();
  engine::Canvas* canvas = MakeCanvas();
  int id = 0;
  engine::FloatingNumbers* layer = MakeLayer(canvas, id);
  EXPECT_EQ(layer->StyleId(style), id);
  const float now = engine::Time::GameTime();
  const uint32_t a = layer->Add({0, 0, 0}, now, "1", Color(1, 0, 0, 1), id);
  const uint32_t b = layer->Add({0, 0, 0}, now, "22", Color(1, 0, 0, 1), id);
  layer->SetText(b, "2222");
  // Far off the screen: nothing of it is handed over.
  const uint32_t away = layer->Add({500, 0, 0}, now, "333", Color(1, 0, 0, 1), id);
  Clear();
  ui.Draw();
  EXPECT_EQ(layer->LastDrawnNumbers(), 2);
  EXPECT_EQ(layer->LastDrawnQuads(), 2) << "a quad a number, from the image of its text";
  layer->Remove(away);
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

TEST_F(FloatingNumbersTest, NumbersLieOverWhatIsDrawnBeforeThemAndUnderWhatComesAfter) {
  MakeCamera();
  engine::Canvas* canvas = MakeCanvas();
  engine::Image* back = MakeImage("Back", canvas, {0, 0}, {400, 200});
  back->SetColor(Color(0, 1, 0, 1));
  int id = 0;
  engine::FloatingNumbers* layer = MakeLayer(canvas, id);
  // The left half of the screen, over the numbers.
  engine::Image* front = MakeImage("Front", canvas, {-100, 0}, {200, 200});
  front->SetColor(Color(0, 0, 1, 1));
  layer->Add({0, 0, 0}, engine::Time::GameTime(), "8888", Color(1, 0, 0, 1), id);
  Clear();
  ui.Draw();
  EXPECT_EQ(ui.Batch().LastDrawCalls(), 3);
  // Red ink over the green only right of the middle; left of it all is blue.
  int right = 0, left = 0;
  for (int y = 70; y < 130; ++y) {
    for (int x = 100; x < 300; ++x) {
      const Uint32 p = static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x];
      SDL_Color c;
      SDL_GetRGBA(p, surface->format, &c.r, &c.g, &c.b, &c.a);
      const bool ink = c.r > 200 && c.g < 50;
      (x < 200 ? left : right) += ink;
      if (x < 200) {
        EXPECT_EQ(c.b, 255) << x << "," << y;
      }
    }
  }
  EXPECT_GT(right, 20);
  EXPECT_EQ(left, 0);
}

}  // namespace
