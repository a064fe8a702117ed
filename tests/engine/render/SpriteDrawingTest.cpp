// Sprites drawn headless into SDL's offscreen renderer and read back:
// colours, the hit and frozen tints, mirroring, sorting, and the same
// picture with and without batching. (The screenshot file itself is tested
// with the platform.)

#include <SDL.h>
#include <gtest/gtest.h>

#include "TestAtlas.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

namespace {

// Draws small scenes without a visible window and checks the pixels. The fixture owns an offscreen
// SDL renderer and hands it to a RenderSystem; Add places sprites, Shoot steps one frame, and
// Picture copies out what the renderer holds so that Near or an exact comparison can judge it.
// World points are turned into pixels by the camera itself, so the tests sample where a sprite
// should be. Later tests compare whole pictures between drawing modes and read back a camera's
// target texture.
struct Rgb {
  int r, g, b;
};

// SDL's offscreen video driver with a renderer of its own choice (Mesa's
// software GL here), as headless runs use it.
struct Offscreen {
  // The driver has to be chosen before the video subsystem starts, and the last argument of
  // SDL_setenv replaces a value already set. If any step fails, the renderer stays null, which the
  // fixture checks.
  Offscreen(int w, int h) {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    window = SDL_CreateWindow("test", 0, 0, w, h, 0);
    if (window) renderer = SDL_CreateRenderer(window, -1, 0);
  }
  // The renderer goes before the window it draws to.
  ~Offscreen() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
};

// What the renderer holds now, read at screen points (y up, as cameras give them).
class Picture {
 public:
  // Copies the whole output, four bytes to a pixel, so a Picture keeps its frame while later ones
  // are drawn. The tests that compare two frames depend on this. A failed read is only recorded,
  // so check Loaded before trusting the colours.
  explicit Picture(SDL_Renderer* r) {
    SDL_GetRendererOutputSize(r, &_w, &_h);
    _pixels.resize(static_cast<size_t>(_w) * _h);
    _ok = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ABGR8888, _pixels.data(), _w * 4) == 0;
  }
  bool Loaded() const { return _ok; }
  int Width() const { return _w; }
  int Height() const { return _h; }
  // Rows are stored from the top while y counts upwards, so y is flipped: at height 240, y 5 reads
  // row 234. Points off the picture read the nearest edge pixel. In this format red is the lowest
  // byte, so 0xFF0000FF comes out as 255, 0, 0.
  Rgb At(float x, float yUp) const {
    const int px = std::clamp(static_cast<int>(x), 0, _w - 1);
    const int py = std::clamp(_h - 1 - static_cast<int>(yUp), 0, _h - 1);
    const uint32_t p = _pixels[static_cast<size_t>(py) * _w + px];
    return {static_cast<int>(p & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>((p >> 16) & 0xFF)};
  }

 private:
  int _w = 0, _h = 0;
  bool _ok = false;
  std::vector<uint32_t> _pixels;
};

::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance = 6) {
  // The tolerance applies to each channel separately, leaving room for rounding such as 0.1 x 255
  // = 25.5 against an expected 26.
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want ("
                                       << want.r << ", " << want.g << ", " << want.b << ")";
}

class SpriteDrawingTest : public test::EngineFixture {
 protected:
  // All sprites share one atlas, which the batching test needs to reach a single draw call. The
  // halves sprite is red on its left and blue on its right, so mirroring becomes visible.
  SpriteDrawingTest()
      : atlas("test", {{"red", {1, 0, 0, 1}, 16, 16},
                       {"green", {0, 1, 0, 1}, 16, 16},
                       {"white", {1, 1, 1, 1}, 16, 16},
                       {"yellow", {1, 1, 0, 1}, 16, 16},
                       {"magenta", {1, 0, 1, 1}, 16, 16},
                       {"halves", {1, 0, 0, 1}, 16, 16, {0.5f, 0.5f}, 0, {0, 0, 1, 1}}}) {
    engine::RegisterRenderTypes();
    // A constructor cannot stop a test with a fatal assertion, so the outcome is kept here and
    // each test asserts it first.
    started = screen.renderer != nullptr;
    EXPECT_TRUE(started) << SDL_GetError();
    render = std::make_unique<engine::RenderSystem>(screen.renderer);
    render->Sprites().SetRoots({atlas.Root()});
    engine.AddSystem(render.get());

    auto* cam = engine::GameObject::Create("Main Camera");
    cam->GetTransform()->SetPosition({0, 10, -10});
    cam->GetTransform()->SetEulerAngles({45, 0, 0});
    camera = cam->AddComponent<engine::Camera>();
    camera->SetBackgroundColor({0.1f, 0.1f, 0.1f, 1});
  }
  // The system leaves the engine before it is deleted, and it is deleted while the SDL renderer it
  // was given still exists.
  ~SpriteDrawingTest() override {
    engine.RemoveSystem(render.get());
    render.reset();
  }

  // Without an order, sprites get sorting order 0 and depth decides between them. The renderer is
  // returned so that tests can set tints, flips or positions afterwards.
  engine::SpriteRenderer* Add(const char* name, const char* sprite, engine::Vector3 at, int order = 0) {
    auto* go = engine::GameObject::Create(name);
    go->GetTransform()->SetPosition(at);
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->SetSprite(sprite);
    r->SetPixelsPerUnit(16);  // one unit square
    r->SetSortingOrder(order);
    return r;
  }

  // One frame drawn; the caller reads it back.
  Picture Shoot() {
    Step(1);
    return Picture(screen.renderer);
  }
  engine::Vector3 ScreenOf(engine::Vector3 world) const { return camera->WorldToScreenPoint(world); }

  // The order of these members matters: the screen must be built before the constructor body
  // passes its renderer on, and be destroyed after the render system.
  test::TestAtlas atlas;
  Offscreen screen{320, 240};
  bool started = false;
  std::unique_ptr<engine::RenderSystem> render;
  engine::Camera* camera = nullptr;
};

TEST_F(SpriteDrawingTest, TheDrawnFrameShowsTheSpritesWithTheirTints) {
  ASSERT_TRUE(started);
  Add("Red", "red", {-2.5f, 0, 0});
  auto* hit = Add("Hit", "green", {0, 0, 0});
  // The damage value is the weight of a blend from the sprite's colour to the damage colour, so 1
  // leaves nothing of the green.
  hit->GetMaterial().SetFloat("_Damage", 1.0f);
  hit->GetMaterial().SetColor("_DamageColor", {1, 1, 1, 1});
  auto* frozen = Add("Frozen", "white", {2.5f, 0, 0});
  // The frozen colour multiplies instead: white times (0, 0.5, 1) gives (0, 128, 255).
  frozen->GetMaterial().SetFloat("_Frozen", 1.0f);
  frozen->GetMaterial().SetColor("_FrozenColor", {0, 0.5f, 1, 1});
  auto* halfHit = Add("HalfHit", "green", {0, 0, 3});
  // Half of green (0, 255, 0) plus half of red (255, 0, 0) gives about (128, 128, 0).
  halfHit->GetMaterial().SetFloat("_Damage", 0.5f);
  halfHit->GetMaterial().SetColor("_DamageColor", {1, 0, 0, 1});
  Picture pic = Shoot();
  ASSERT_TRUE(pic.Loaded());
  EXPECT_EQ(pic.Width(), 320);
  EXPECT_EQ(pic.Height(), 240);
  auto at = [&](engine::Vector3 w) { auto s = ScreenOf(w); return pic.At(s.x, s.y); };
  EXPECT_TRUE(Near(at({-2.5f, 0, 0}), {255, 0, 0}));
  EXPECT_TRUE(Near(at({0, 0, 0}), {255, 255, 255})) << "full hit tint: the colour itself";
  EXPECT_TRUE(Near(at({2.5f, 0, 0}), {0, 128, 255})) << "frozen: the picture times the colour";
  EXPECT_TRUE(Near(at({0, 0, 3}), {128, 128, 0})) << "half a red hit over green";
  EXPECT_TRUE(Near(pic.At(5, 5), {26, 26, 26})) << "the camera's background elsewhere";
  EXPECT_EQ(render->LastStats().drawn, 4);
}

TEST_F(SpriteDrawingTest, MirroringAndSortingDecideWhatShows) {
  ASSERT_TRUE(started);
  Add("Plain", "halves", {-2.5f, 0, 0});
  Add("Flipped", "halves", {0, 0, 0})->SetFlipX(true);
  auto* scaled = Add("Mirrored", "halves", {2.5f, 0, 0});
  scaled->GetTransform()->SetLocalScale({-1, 1, 1});
  // Same place: the higher sorting order is drawn on top; with equal orders the nearer one is.
  Add("Under", "magenta", {-2, 0, 3}, 0);
  Add("Over", "yellow", {-2, 0, 3}, 1);
  // The pair stands only 0.4 apart and each sprite is one unit in size, so both cover the point at
  // z 3 that is sampled below.
  Add("Far", "magenta", {2, 0, 3.2f});
  Add("Near", "yellow", {2, 0, 2.8f});
  Picture pic = Shoot();
  ASSERT_TRUE(pic.Loaded());
  // Samples a few pixels left or right of the sprite's middle. A sprite is roughly 23 pixels wide
  // at this distance, so 3 pixels stay well inside the wanted half.
  auto at = [&](engine::Vector3 w, float dx) { auto s = ScreenOf(w); return pic.At(s.x + dx, s.y); };
  EXPECT_TRUE(Near(at({-2.5f, 0, 0}, -3), {255, 0, 0}));
  EXPECT_TRUE(Near(at({-2.5f, 0, 0}, 3), {0, 0, 255}));
  EXPECT_TRUE(Near(at({0, 0, 0}, -3), {0, 0, 255})) << "flipX swaps the halves";
  EXPECT_TRUE(Near(at({0, 0, 0}, 3), {255, 0, 0}));
  EXPECT_TRUE(Near(at({2.5f, 0, 0}, -3), {0, 0, 255})) << "a negative x scale mirrors too";
  EXPECT_TRUE(Near(at({-2, 0, 3}, 0), {255, 255, 0}));
  EXPECT_TRUE(Near(at({2, 0, 3}, 0), {255, 255, 0}));
}

TEST_F(SpriteDrawingTest, BatchingDrawsTheSamePictureInFewerCalls) {
  ASSERT_TRUE(started);
  const char* names[] = {"red", "green", "white", "yellow"};
  for (int i = 0; i < 40; ++i) {
    // Lays out 8 columns by 5 rows; the integer division picks the row. Sprite 13 lands at x 1, z
    // -1. Neighbours in a row use different frames, and every fifth sprite is tinted, so the batch
    // has to carry both changes.
    auto* r = Add("S", names[i % 4], {-4.0f + (i % 8), 0, -2.0f + (i / 8)});
    if (i % 5 == 0) r->GetMaterial().SetFloat("_Damage", 0.7f), r->GetMaterial().SetColor("_DamageColor", {1, 1, 1, 1});
  }
  Picture batched = Shoot();
  // Taken now because the next frame replaces the statistics.
  const int batchedCalls = render->LastStats().drawCalls;
  render->SetBatching(false);
  // Nothing in the scene moves by itself, so this further frame must give the same picture.
  Picture single = Shoot();
  const int singleCalls = render->LastStats().drawCalls;
  ASSERT_TRUE(batched.Loaded() && single.Loaded());
  EXPECT_EQ(batchedCalls, 1) << "one page, tints included";
  EXPECT_EQ(singleCalls, 40);
  int differing = 0;
  // Every third pixel each way makes 80 x 107 = 8560 samples, compared exactly with no tolerance.
  for (int y = 0; y < 240; y += 3) {
    for (int x = 0; x < 320; x += 3) {
      const Rgb a = batched.At(x, y), b = single.At(x, y);
      differing += a.r != b.r || a.g != b.g || a.b != b.b;
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST_F(SpriteDrawingTest, HeadlessFramesAreDrawnOnlyWhenAsked) {
  ASSERT_TRUE(started);
  Add("Red", "red", {0, 0, 0});
  render->SetDrawEveryFrame(false);
  Step(1);
  EXPECT_FALSE(render->DrewThisFrame());
  EXPECT_EQ(render->LastStats().visible, 1) << "yet what the camera sees is known";
  render->RequestDraw();
  Step(1);
  EXPECT_TRUE(render->DrewThisFrame());
  Step(1);
  EXPECT_FALSE(render->DrewThisFrame()) << "a request holds for one frame";
  // Draws outside a step, so the picture below comes from this call and not from a frame.
  render->DrawNow();
  Picture pic(screen.renderer);
  const auto s = ScreenOf({0, 0, 0});
  EXPECT_TRUE(Near(pic.At(s.x, s.y), {255, 0, 0}));
}

}  // namespace

namespace {

// Listens to its renderer's visibility, so that every frame's render pass
// follows the renderer.
class Watcher : public engine::Component {
 public:
  // Empty because the test needs a listener to be present, not a reaction from it.
  void OnBecameVisible() override {}
};

TEST_F(SpriteDrawingTest, DrawingAfterAFrameShowsWhatThatFrameWouldHaveDrawn) {
  ASSERT_TRUE(started);
  // Watched and unwatched sprites, some across the screen's edge, moved
  // between frames: a frame not drawn followed by DrawNow must show the
  // picture of a drawn frame, not of the frame before.
  const char* names[] = {"red", "green", "halves", "yellow"};
  std::vector<engine::SpriteRenderer*> sprites;
  for (int i = 0; i < 16; ++i) {
    auto* r = Add("S", names[i % 4], {0, 0, 0});
    // Gives 8 of the 16 sprites a listener, so both kinds are compared in the same picture.
    if (i % 2 == 0) r->GetGameObject()->AddComponent<Watcher>();
    sprites.push_back(r);
  }
  auto place = [&](float t) {
    // Spreads the sprites one unit apart from x -7 to 8, which reaches past the sides of the view,
    // and over four depths. The offset t shifts all of them in x and z together.
    for (int i = 0; i < 16; ++i) sprites[i]->GetTransform()->SetPosition({-7.0f + i + t, 0, (i % 4) - 1.5f + t});
  };
  place(0);
  Step(1);
  place(0.6f);
  Picture drawn = Shoot();
  render->SetDrawEveryFrame(false);
  // Repeats the moves of the drawn run, this time without drawing. If DrawNow used positions kept
  // from the frame at 0, the sprites would show 0.6 units off and the comparison would fail.
  place(0);
  Step(1);
  place(0.6f);
  Step(1);
  EXPECT_FALSE(render->DrewThisFrame());
  render->DrawNow();
  Picture now(screen.renderer);
  ASSERT_TRUE(drawn.Loaded() && now.Loaded());
  int differing = 0;
  // Looks at every pixel, since sprites cut by the screen's edge may differ in a narrow strip
  // only.
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 320; ++x) {
      const Rgb a = drawn.At(x, y), b = now.At(x, y);
      differing += a.r != b.r || a.g != b.g || a.b != b.b;
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST_F(SpriteDrawingTest, ACameraWithATargetTextureDrawsIntoItAndNotOnTheScreen) {
  ASSERT_TRUE(started);
  Add("Far", "red", {100, 0, 100});
  auto* go = engine::GameObject::Create("Island Camera");
  // Stands 10 above and 10 behind the red sprite, the same pose the main camera has towards the
  // origin, so the sprite falls in the middle of the texture. From the main camera it is far
  // outside the view.
  go->GetTransform()->SetPosition({100, 10, 90});
  go->GetTransform()->SetEulerAngles({45, 0, 0});
  auto* islandCamera = go->AddComponent<engine::Camera>();
  islandCamera->SetMain(false);
  islandCamera->SetBackgroundColor({0, 0, 1, 1});
  auto texture = std::make_shared<engine::RenderTexture>(64, 48);
  islandCamera->SetTargetTexture(texture);
  EXPECT_EQ(engine::Camera::Main(), camera) << "a camera that draws into a texture is never the main one";
  EXPECT_FLOAT_EQ(islandCamera->Aspect(), 64.0f / 48.0f);
  EXPECT_TRUE(texture->ReadPixels().empty()) << "nothing exists before the first drawn frame";

  // One step draws both cameras, so the texture is filled by the time it is read on the next line.
  Picture screen = Shoot();
  const std::vector<uint32_t> pixels = texture->ReadPixels();
  ASSERT_EQ(pixels.size(), 64u * 48u);
  // These pixels are packed with red in the highest byte, unlike those in Picture, so opaque blue
  // is 0x0000FFFF. Rows again start at the top: y 1 reads row 46 of 48.
  auto rgb = [&](float x, float yUp) {
    const engine::Vector3 s{x, yUp, 0};
    const int px = std::clamp(static_cast<int>(s.x), 0, 63);
    const int py = std::clamp(47 - static_cast<int>(s.y), 0, 47);
    const uint32_t p = pixels[static_cast<size_t>(py) * 64 + px];
    return Rgb{static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF)};
  };
  const engine::Vector3 onTexture = islandCamera->WorldToScreenPoint({100, 0, 100});
  EXPECT_NEAR(onTexture.x, 32, 1) << "points project into the texture's own pixels";
  EXPECT_TRUE(Near(rgb(onTexture.x, onTexture.y), {255, 0, 0})) << "the sprite the camera films";
  EXPECT_TRUE(Near(rgb(1, 1), {0, 0, 255})) << "the camera's background around it";
  // The screen shows the main camera only.
  ASSERT_TRUE(screen.Loaded());
  EXPECT_TRUE(Near(screen.At(5, 5), {26, 26, 26}));
  // Together with the lower left corner this checks opposite ends of the screen. Blue at either
  // would mean the texture camera had cleared the screen as well.
  EXPECT_TRUE(Near(screen.At(300, 230), {26, 26, 26}));
}

}  // namespace
