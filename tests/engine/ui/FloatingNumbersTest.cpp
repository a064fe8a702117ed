// Damage numbers drawn from a digit atlas: a number's glyphs, laid out from
// the atlas, make the same picture as the label of its text rendered whole;
// the floating-numbers layer draws every number it holds in one call, at
// the camera's screen point of its world point, until it is removed; and
// that call keeps its place between what is drawn behind and in front. A
// number drawn from the image of its whole text (shadow and all) makes the
// picture of its glyphs drawn one by one, however it is scaled, faded or
// cut by the screen's edge, and however full the images' texture is.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/DigitAtlas.h"
#include "engine/ui/FloatingNumbers.h"
#include "engine/ui/NumberImageCache.h"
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
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    if (_window) SDL_DestroyWindow(_window);
    if (_video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // Draws into SDL's offscreen video driver with a renderer of its own
  // choice (Mesa's software GL here), as the game's headless runs do, in
  // place of the software renderer.
  bool UseOffscreen(int width, int height) {
    ui.SetRenderer(nullptr);
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    _video = true;
    _window = SDL_CreateWindow("numbers", 0, 0, width, height, 0);
    renderer = _window ? SDL_CreateRenderer(_window, -1, 0) : nullptr;
    if (!renderer) return false;
    engine::Screen::SetSize(width, height);
    ui.SetRenderer(renderer);
    return true;
  }
  // The screen drawn over a green ground (a shadow shows on it), pixel by pixel.
  std::vector<Uint32> Drawn() {
    SDL_SetRenderDrawColor(renderer, 90, 120, 70, 255);
    SDL_RenderClear(renderer);
    ui.Draw();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    std::vector<Uint32> out(static_cast<size_t>(w) * static_cast<size_t>(h));
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4) != 0) out.clear();
    return out;
  }
  struct Difference {
    int inked = 0;   // pixels the numbers changed in the reference
    int slight = 0;  // pixels apart by more than two levels
    int far = 0;     // by more than a quarter of the range
  };
  static Difference Compare(const std::vector<Uint32>& reference, const std::vector<Uint32>& drawn, Uint32 ground) {
    Difference d;
    for (size_t i = 0; i < reference.size(); ++i) {
      d.inked += reference[i] != ground;
      int most = 0;
      for (int shift : {0, 8, 16}) {
        most = std::max(most, std::abs(static_cast<int>((reference[i] >> shift) & 0xff) -
                                       static_cast<int>((drawn[i] >> shift) & 0xff)));
      }
      d.slight += most > 2;
      d.far += most > 64;
    }
    return d;
  }
  static Uint32 Ground() { return 0xff5a7846u; }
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
  // The run's look: a black shadow label behind the number's, the number
  // 3 canvas units up and left of it, both 40 px; the scale over seconds
  // since shown: 0.6 (fading), 1.3 (grown), then 1. (Scales such as 0.5
  // put pixel centres right on texel edges, where either neighbour may be
  // sampled.)
  int MakeShadowedStyle(engine::FloatingNumbers* layer) {
    engine::FloatingNumbers::Style shadowed;
    engine::FloatingNumbers::Label shadow;
    shadow.font = "fonts/display.otf";
    shadow.fontSize = 40;
    shadow.color = Color(0, 0, 0, 0.75f);
    shadow.rect = engine::Rect(-60, -20, 120, 40);
    engine::FloatingNumbers::Label number = shadow;
    number.color = Color::White();
    number.tinted = true;
    number.rect = engine::Rect(-63, -17, 120, 40);
    shadowed.labels = {shadow, number};
    shadowed.scale.step = 1.0f;
    shadowed.scale.values = {0.6f, 1.3f, 1.0f, 1.0f};
    shadowed.rise.values = {0.0f};
    return layer->StyleId(shadowed);
  }
  engine::FloatingNumbers::Style style;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Window* _window = nullptr;
  bool _video = false;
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

namespace {

TEST_F(FloatingNumbersTest, ImagesOfWholeTextsMakeThePictureOfTheirGlyphs) {
  ASSERT_TRUE(UseOffscreen(400, 200));
  MakeCamera();
  // Seconds since shown: 0.5 fades and shrinks (two quads of the text's
  // image), 1 is grown, 2 sits on whole pixels (one quad of both labels).
  struct Case {
    float canvasScale;  // 1.1 puts the shadow 3.3 pixels off the number
    float age;
  };
  const Case cases[] = {{1.0f, 0.0f}, {1.0f, 0.5f}, {1.0f, 1.0f}, {1.0f, 2.0f},
                        {1.1f, 0.5f}, {1.1f, 1.0f}, {1.1f, 2.0f}};
  // Points over the screen, across each of its edges and off it.
  const engine::Vector3 points[] = {{0, 0, 0},    {-1.5f, 0, 1}, {2, 0, -1.2f}, {-7.4f, 0, 0.5f},
                                    {7.3f, 0, -1}, {1, 0, 3.7f}, {-2, 0, -3.8f}, {30, 0, 0}};
  const char* texts[] = {"7", "17", "-3", "480", "1024", "+25", "99999", "1,5"};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "canvas scale " << c.canvasScale << ", " << c.age << " s old");
    engine::Canvas* canvas = MakeCanvas("Canvas", c.canvasScale);
    int unused = 0;
    engine::FloatingNumbers* layer = MakeLayer(canvas, unused);
    const int id = MakeShadowedStyle(layer);
    const float shown = engine::Time::GameTime() - c.age;
    for (size_t i = 0; i < std::size(points); ++i) {
      layer->Add(points[i], shown, texts[i], Color(1, 0.92f, 0.02f, 1), id);
    }
    std::vector<SDL_Vertex> handed;
    ui.Batch().SetCapture(&handed);
    const std::vector<Uint32> images = Drawn();
    ui.Batch().SetCapture(nullptr);
    const int quads = layer->LastDrawnQuads();
    layer->SetImageCaching(false);
    const std::vector<Uint32> glyphs = Drawn();
    EXPECT_LT(quads, layer->LastDrawnQuads()) << "images save quads";
    const Difference d = Compare(glyphs, images, Ground());
    EXPECT_GT(d.inked, 1000);
    // A sample on a texel's edge may land on its neighbour, and a blend
    // done once in place of twice rounds apart by a level.
    EXPECT_LE(d.slight, d.inked / 200 + 4) << "inked " << d.inked;
    EXPECT_LE(d.far, d.inked / 500 + 4);
    // Cut at the edges where they are written: nothing beyond the screen
    // is handed to the driver, and something reaches each edge.
    float loX = 1e9f, hiX = -1e9f, loY = 1e9f, hiY = -1e9f;
    for (const SDL_Vertex& v : handed) {
      loX = std::min(loX, v.position.x), hiX = std::max(hiX, v.position.x);
      loY = std::min(loY, v.position.y), hiY = std::max(hiY, v.position.y);
    }
    EXPECT_EQ(loX, 0.0f);
    EXPECT_EQ(hiX, 400.0f);
    EXPECT_EQ(loY, 0.0f);
    EXPECT_EQ(hiY, 200.0f);
    engine.Destroy(canvas->GetGameObject());
    Step(1);
  }
}

TEST_F(FloatingNumbersTest, AFullTextureOfImagesNeverShowsAnotherText) {
  // More distinct texts at once than the images' texture holds, and new
  // ones every frame: what has no image is drawn glyph by glyph, images of
  // older frames make room, and each number shows its own text.
  ASSERT_TRUE(UseOffscreen(1600, 1000));
  MakeCamera();
  engine::Canvas* canvas = MakeCanvas();
  int unused = 0;
  engine::FloatingNumbers* layer = MakeLayer(canvas, unused);
  const int id = MakeShadowedStyle(layer);
  std::vector<uint32_t> shown;
  engine::NumberImageCache* cache = nullptr;
  uint64_t evictedBefore = 0;
  for (int round = 0; round < 3; ++round) {
    // A grid of numbers over the screen, each text new in this round.
    int text = 100000 + 1000 * round;
    const float now = engine::Time::GameTime();
    for (int row = 0; row < 20; ++row) {
      for (int column = 0; column < 10; ++column) {
        const engine::Vector3 at(-5.2f + 1.15f * column, 0, -3.4f + 0.36f * row);
        // Opaque on whole pixels and grown, so both kinds of image are asked for.
        const float age = (row + column) % 2 ? 2.0f : 1.0f;
        shown.push_back(layer->Add(at, now - age, std::to_string(text++), Color(1, 0.3f, 0.2f, 1), id));
      }
    }
    const std::vector<Uint32> images = Drawn();
    if (!cache) cache = ui.Resources().NumberImages(ui.Resources().Digits("fonts/display.otf", 40));
    ASSERT_NE(cache, nullptr);
    EXPECT_LT(cache->Size(), static_cast<int>(shown.size())) << "the texture is full: some are drawn glyph by glyph";
    layer->SetImageCaching(false);
    const std::vector<Uint32> glyphs = Drawn();
    layer->SetImageCaching(true);
    const Difference d = Compare(glyphs, images, Ground());
    SCOPED_TRACE(testing::Message() << "round " << round);
    EXPECT_GT(d.inked, 100000);
    EXPECT_LE(d.slight, d.inked / 200 + 4) << "inked " << d.inked;
    EXPECT_LE(d.far, d.inked / 500 + 4);
    if (round > 0) {
      EXPECT_GT(cache->Evicted(), evictedBefore) << "older images made room";
    }
    evictedBefore = cache->Evicted();
    for (uint32_t h : shown) layer->Remove(h);
    shown.clear();
    Step(1);
  }
}

}  // namespace
