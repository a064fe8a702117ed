// What the interface draws, read back from a software renderer: filled
// images, canvas-group alpha, sliced sprites from the build's atlas, texts,
// and the text texture cache.

#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FloatingLayer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayoutPass.h"

namespace {

using engine::Color;
using engine::Vector2;

// Puts its element at a point it holds, only when the element is laid out.
class Follower : public engine::Component {
 public:
  void Place() {
    ++placed;
    GetGameObject()->GetComponent<engine::RectTransform>()->PlaceAnchoredPosition(at);
  }
  Vector2 at;
  int placed = 0;
};

class DrawingTest : public test::UIFixture {
 protected:
  DrawingTest() {
    engine::Screen::SetSize(200, 100);
    surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ui.SetRenderer(renderer);
  }
  ~DrawingTest() override {
    ui.SetRenderer(nullptr);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  void Draw() {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    Step();
  }
  // Pixel at screen point (x, y up).
  SDL_Color At(int x, int y) const {
    const Uint32 p = static_cast<const Uint32*>(surface->pixels)[(99 - y) * (surface->pitch / 4) + x];
    SDL_Color c;
    SDL_GetRGBA(p, surface->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
};

TEST_F(DrawingTest, AFilledImageShowsItsFillAmountAndGroupsFadeIt) {
  engine::Canvas* canvas = MakeCanvas();
  engine::Image* bar = MakeImage("Bar", canvas, {0, 0}, {200, 100});
  bar->SetColor(Color(1, 0, 0, 1));
  bar->SetType(engine::Image::Type::Filled);
  bar->SetFillAmount(0.5f);
  Draw();
  EXPECT_EQ(At(50, 50).r, 255);
  EXPECT_EQ(At(150, 50).r, 0);
  bar->SetFillMethod(engine::Image::FillMethod::Vertical);
  bar->SetFillOrigin(1);  // from the top
  Draw();
  EXPECT_EQ(At(150, 80).r, 255);
  EXPECT_EQ(At(150, 20).r, 0);
  bar->SetFillMethod(engine::Image::FillMethod::Radial360);
  bar->SetFillOrigin(2);  // from the top, clockwise: the right half at 0.5
  Draw();
  EXPECT_EQ(At(150, 50).r, 255);
  EXPECT_EQ(At(50, 50).r, 0);
  canvas->GetGameObject()->AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
  Draw();
  EXPECT_NEAR(At(150, 50).r, 128, 2);
}

TEST_F(DrawingTest, SlicedSpritesKeepTheirBorders) {
  const engine::UISprite* panel = ui.Resources().Sprites().Find("ui/panel");
  ASSERT_NE(panel, nullptr) << "the build's atlases are missing from " << test::GeneratedContentDir();
  EXPECT_EQ(panel->border, engine::Vector4(20, 20, 20, 20));
  engine::Canvas* canvas = MakeCanvas();
  engine::Image* image = MakeImage("Panel", canvas, {0, 0}, {200, 100});
  image->SetSprite("ui/panel");
  image->SetType(engine::Image::Type::Sliced);
  Draw();
  EXPECT_EQ(ui.Batch().LastTriangles(), 18);
  EXPECT_GT(At(100, 50).a, 0);
  EXPECT_GT(At(100, 50).r, 200);  // the panel's light fill
  // A sliced bar filled to a half keeps its left end and is cut in the middle.
  image->SetType(engine::Image::Type::Filled);
  image->SetFillAmount(0.5f);
  Draw();
  EXPECT_EQ(ui.Batch().LastTriangles(), 12);
  EXPECT_GT(At(90, 50).a, 0);
  EXPECT_EQ(At(110, 50).r, 0);
}

TEST_F(DrawingTest, ElementsApartShareDrawCallsAndOverlapsKeepTheirOrder) {
  engine::Canvas* canvas = MakeCanvas();
  // A row of eight 20 x 20 squares, plain and sprite by turns, apart.
  for (int i = 0; i < 8; ++i) {
    engine::Image* square = MakeImage("Square" + std::to_string(i), canvas, {-90 + 25.0f * i, 0}, {20, 20});
    if (i % 2) square->SetSprite("ui/panel");
    square->SetColor(i % 2 ? Color(1, 1, 1, 1) : Color(1, 0, 0, 1));
  }
  Draw();
  EXPECT_EQ(ui.Batch().LastDrawCalls(), 2);
  // A plain green square over the first sprite comes after it.
  engine::Image* over = MakeImage("Over", canvas, {-65, 0}, {10, 10});
  over->SetColor(Color(0, 1, 0, 1));
  Draw();
  EXPECT_EQ(ui.Batch().LastDrawCalls(), 3);
  EXPECT_EQ(At(35, 50).g, 255);
  EXPECT_EQ(At(35, 50).r, 0);
  // In strict order the same picture takes a call per square.
  ui.Batch().SetReordering(false);
  Draw();
  EXPECT_EQ(ui.Batch().LastDrawCalls(), 9);
  EXPECT_EQ(At(35, 50).g, 255);
}

TEST_F(DrawingTest, APileOfOverlapsKeepsItsOrder) {
  // Far more overlapping elements on one spot than a screen cell lists:
  // plain and sprite by turns, each one step to the right of the last, so
  // every one must stay above the one before it.
  engine::Canvas* canvas = MakeCanvas();
  const int count = 60;
  for (int i = 0; i < count; ++i) {
    engine::Image* square = MakeImage("Pile" + std::to_string(i), canvas, {-40 + 2.0f * i, 0}, {20, 20});
    if (i % 2) square->SetSprite("ui/panel");
    square->SetColor(i % 2 ? Color(1, 1, 1, 1) : Color(0, 0, 1, 1));
  }
  engine::Image* top = MakeImage("Top", canvas, {-40 + 2.0f * count, 0}, {20, 20});
  top->SetColor(Color(0, 1, 0, 1));
  Draw();
  EXPECT_EQ(ui.Batch().LastDrawCalls(), count + 1);
  // Square i spans x 50 + 2i to 70 + 2i: the green one ends the pile, and
  // the blue one before the last sprite shows where only it lies over it.
  EXPECT_EQ(At(185, 50).g, 255);
  EXPECT_EQ(At(185, 50).b, 0);
  EXPECT_EQ(At(166, 50).b, 255);
  EXPECT_EQ(At(166, 50).g, 0);
}

TEST_F(DrawingTest, AFloatingLayerDrawsWhatTheLayoutPassLeavesOut) {
  engine::Canvas* canvas = MakeCanvas();
  engine::RectTransform* layerRect = MakeRect("Layer", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* layer = layerRect->GetGameObject()->AddComponent<engine::FloatingLayer>();
  // Squares anchored at the layer's lower-left corner, one of them put away.
  engine::Image* shown = MakeImage("Shown", layer, {0, 0}, {20, 20});
  engine::RectTransform* r = shown->GetComponent<engine::RectTransform>();
  r->SetAnchorMin({0, 0});
  r->SetAnchorMax({0, 0});
  r->SetAnchoredPosition({30, 40});
  shown->SetColor(Color(1, 0, 0, 1));
  engine::Image* hidden = MakeImage("Hidden", layer, {0, 0}, {20, 20});
  hidden->GetGameObject()->SetActive(false);
  Draw();
  for (const engine::UIElement& e : ui.Elements()) {
    EXPECT_NE(e.graphic, shown) << "laid out by the layout pass";
  }
  EXPECT_EQ(layer->LastDrawnObjects(), 1);
  EXPECT_EQ(At(30, 40).r, 255);
  EXPECT_EQ(At(30 + 15, 40).r, 0);
  // Switched off, the layer is an ordinary object again.
  layer->SetEnabled(false);
  Draw();
  bool listed = false;
  for (const engine::UIElement& e : ui.Elements()) listed = listed || e.graphic == shown;
  EXPECT_TRUE(listed);
  EXPECT_EQ(At(30, 40).r, 255);
}

TEST_F(DrawingTest, APlacerPutsItsElementWhereverItIsLaidOut) {
  engine::UILayoutPass::SetPlacer<Follower>();
  engine::Canvas* canvas = MakeCanvas();
  engine::RectTransform* layerRect = MakeRect("Layer", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* layer = layerRect->GetGameObject()->AddComponent<engine::FloatingLayer>();
  engine::Image* square = MakeImage("Square", layer, {0, 0}, {20, 20});
  square->GetComponent<engine::RectTransform>()->SetAnchors({0, 0}, {0, 0});
  square->SetColor(Color(1, 0, 0, 1));
  auto* follower = square->GetGameObject()->AddComponent<Follower>();
  // Under the layer: placed as it is drawn, and again at the next drawing.
  follower->at = {30, 40};
  Draw();
  EXPECT_EQ(At(30, 40).r, 255);
  follower->at = {120, 60};
  Draw();
  EXPECT_EQ(At(120, 60).r, 255);
  EXPECT_EQ(At(30, 40).r, 0);
  // Under an ordinary parent the layout pass places it, mirror included.
  layer->SetEnabled(false);
  follower->at = {60, 20};
  Draw();
  EXPECT_EQ(At(60, 20).r, 255);
  EXPECT_EQ(square->GetComponent<engine::RectTransform>()->GetAnchoredPosition(), Vector2(60, 20));
  // Put away or switched off, it is not placed.
  const int placed = follower->placed;
  follower->SetEnabled(false);
  Draw();
  square->GetGameObject()->SetActive(false);
  follower->SetEnabled(true);
  Draw();
  EXPECT_EQ(follower->placed, placed);
}

TEST_F(DrawingTest, TextsAreDrawnAndTheirTexturesMadeOnlyWhenTheyChange) {
  engine::Canvas* canvas = MakeCanvas();
  auto* text = MakeRect("Label", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0})->GetGameObject()->AddComponent<engine::Text>();
  text->SetText("HORDEFALL");
  text->SetFontSize(30);
  text->SetAlignment(engine::TextAnchor::MiddleCenter);
  auto* twin = MakeRect("Twin", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0})->GetGameObject()->AddComponent<engine::Text>();
  twin->SetText("HORDEFALL");
  twin->SetFontSize(30);
  twin->SetAlignment(engine::TextAnchor::MiddleCenter);
  const engine::TextTextureCache& cache = ui.Resources().TextCache();
  const uint64_t before = cache.Builds();
  Draw();
  ASSERT_EQ(cache.Builds(), before + 1) << "font missing from " << test::GeneratedContentDir();
  int lit = 0;
  for (int x = 0; x < 200; ++x) lit += At(x, 50).r > 128;
  EXPECT_GT(lit, 20);
  EXPECT_EQ(At(100, 95).r, 0);  // nothing above the centred line
  Draw();
  Draw();
  EXPECT_EQ(cache.Builds(), before + 1);
  text->SetText("WAVE 2");
  Draw();
  EXPECT_EQ(cache.Builds(), before + 2);
  // Both texts sit on one shared page.
  EXPECT_EQ(cache.PageCount(), 1);
  // Without caching every text is made again each frame.
  ui.Resources().SetTextCaching(false);
  Draw();
  Draw();
  EXPECT_EQ(cache.Builds(), before + 6);
}

TEST_F(DrawingTest, BestFitPicksTheLargestSizeThatFits) {
  engine::Canvas* canvas = MakeCanvas();
  auto* text = MakeRect("Label", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {180, 40})
                   ->GetGameObject()
                   ->AddComponent<engine::Text>();
  text->SetText("A rather long line");
  text->SetBestFit(true);
  text->SetBestFitRange(8, 80);
  Draw();
  const int fitted = text->GetDrawnFontSize();
  EXPECT_GT(fitted, 8);
  EXPECT_LT(fitted, 40);
  EXPECT_LE(text->GetPreferredSize().x, 180.5f);
  text->SetFontSize(fitted + 1);
  EXPECT_GT(text->GetPreferredSize(180).y, 40);  // one size up would wrap out of the box
}

}  // namespace
