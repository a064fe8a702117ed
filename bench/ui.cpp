// Laying out and drawing a screen of 300 interface elements (a third of
// them texts) per frame, into SDL's offscreen renderer as headless runs use
// it: with the text cache (texts rendered once) beside the same screen with
// every text rendered again each frame. One iteration is a frame's layout
// and drawing; submit_ms times it up to the renderer's flush, the present
// (where the software rasteriser fills pixels) is left out of the timing.
//
// And the damage numbers of a run, in the game's meadow level with its own
// interface: N numbers up at once (N / 1.5 s new ones every second, shown
// through UIGameRoot::ShowDamage around the hero, each hidden after 1.5 s and
// pooled again after 10 s, all in steady state):
//   BM_UI/Numbers/Sim/N    the whole simulated frame, numbers shown
//                          included, drawing nothing; N = 0 is its reference
//   BM_UI/Numbers/Draw/N   the interface of that frame drawn and presented
//                          (numbers, heads-up panel); N = 0 is its reference;
//                          beside it the floor: the same triangles in one
//                          call, and with no pixels to fill
//   BM_UI/Numbers/Draw/PerDigit/N   the same with every number drawn glyph
//                          by glyph, a quad per glyph and label (the
//                          reference of the numbers' whole-text images)
// Counters: cpu_ms (this thread's processor time per frame), numbers up.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRegistration.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/FloatingNumbers.h"
#include "MeadowLevel.h"
#include "game/ui/run/UIGameRoot.h"

#include <time.h>
#include <unistd.h>

#include <random>

namespace {

// The build's generated content (fonts, atlases) beside the bench folder.
std::string GeneratedContentDir() {
  char* base = SDL_GetBasePath();
  std::string dir = base ? base : "";
  SDL_free(base);
  return (std::filesystem::path(dir) / ".." / "content").lexically_normal().string();
}

struct Stage {
  engine::Platform platform;
  bool ok = false;
  Stage() {
    engine::PlatformOptions o;
    o.headless = true;
    o.width = 1280;
    o.height = 720;
    std::string error;
    ok = platform.Init(o, error);
    if (!ok) fprintf(stderr, "no offscreen renderer: %s\n", error.c_str());
  }
};

Stage& TheStage() {
  static Stage stage;
  return stage;
}

engine::RectTransform* Add(engine::Transform* parent, const char* name, engine::Vector2 size) {
  auto* go = engine::GameObject::Create(name, parent);
  auto* rt = go->AddComponent<engine::RectTransform>();
  rt->SetSizeDelta(size);
  return rt;
}

// 100 list entries laid out by a grid: a sliced panel, an icon and a label.
void BuildScreen() {
  auto* root = engine::GameObject::Create("Canvas");
  root->AddComponent<engine::RectTransform>();
  auto* scaler = root->AddComponent<engine::CanvasScaler>();
  scaler->SetScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({1920, 1080});
  scaler->SetMatchWidthOrHeight(0.5f);
  root->AddComponent<engine::Canvas>();
  engine::RectTransform* list = Add(root->GetTransform(), "List", {0, 0});
  list->SetAnchors({0, 0}, {1, 1});
  auto* grid = list->GetGameObject()->AddComponent<engine::GridLayoutGroup>();
  grid->SetCellSize({180, 96});
  grid->SetSpacing({8, 8});
  grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
  grid->SetConstraintCount(10);
  const char* icons[] = {"sword", "spear", "boomerang", "fireball", "arrow", "revolver"};
  for (int i = 0; i < 100; ++i) {
    engine::RectTransform* entry = Add(list->GetTransform(), "Entry", {180, 96});
    auto* panel = entry->GetGameObject()->AddComponent<engine::Image>();
    panel->SetSprite("ui/panel");
    panel->SetType(engine::Image::Type::Sliced);
    engine::RectTransform* icon = Add(entry->GetTransform(), "Icon", {56, 56});
    icon->SetAnchors({0, 0.5f}, {0, 0.5f});
    icon->SetAnchoredPosition({40, 0});
    icon->GetGameObject()->AddComponent<engine::Image>()->SetSprite(std::string("icons/weapons/") + icons[i % 6]);
    engine::RectTransform* label = Add(entry->GetTransform(), "Label", {0, 0});
    label->SetAnchors({0, 0}, {1, 1});
    label->SetOffsetMin({76, 8});
    label->SetOffsetMax({-8, -8});
    auto* text = label->GetGameObject()->AddComponent<engine::Text>();
    text->SetText("Item " + std::to_string(i + 1));
    text->SetFontSize(24);
    text->SetColor({0.23f, 0.2f, 0.32f, 1});
    text->SetAlignment(engine::TextAnchor::MiddleLeft);
  }
}

void LayoutAndDraw(benchmark::State& state, bool cached) {
  Stage& stage = TheStage();
  if (!stage.ok) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  engine::Engine engine;
  engine.Scenes().CreateScene("Bench");
  engine::RegisterUITypes();
  engine::AssetDatabase assets;
  assets.SetRoots({GeneratedContentDir()});
  engine::UISystem ui;
  ui.SetRenderer(stage.platform.Renderer());
  ui.Resources().SetTextCaching(cached);
  BuildScreen();
  SDL_Renderer* renderer = stage.platform.Renderer();
  ui.Draw();  // sprite pages loaded outside the timing
  SDL_RenderPresent(renderer);
  if (ui.Elements().size() != static_cast<size_t>(state.range(0))) {
    state.SkipWithError("the screen does not hold the expected elements");
    return;
  }
  double rasterSeconds = 0;
  for (auto _ : state) {
    ui.Draw();
    // SDL queues the calls; the flush hands them to the driver, whose
    // software rasteriser fills the pixels. Timed apart, it is not ours.
    state.PauseTiming();
    const auto t0 = std::chrono::steady_clock::now();
    SDL_RenderFlush(renderer);
    SDL_RenderPresent(renderer);
    rasterSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["raster_ms"] = benchmark::Counter(rasterSeconds * 1000.0, benchmark::Counter::kAvgIterations);
  state.counters["draw_calls"] = ui.Batch().LastDrawCalls();
  state.counters["text_builds"] = static_cast<double>(ui.Resources().TextCache().Builds());
  ui.SetRenderer(nullptr);
}

BENCHMARK_CAPTURE(LayoutAndDraw, cached, true)
    ->Name("BM_UI/Layout+Draw")
    ->Arg(300)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);
BENCHMARK_CAPTURE(LayoutAndDraw, rebuilt, false)
    ->Name("BM_UI/Layout+Draw/TextsRebuiltEachFrame")
    ->Arg(300)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

// Seconds of processor time this thread has used.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct NumbersLevel : bench::MeadowLevel {
  static constexpr float kFrame = 1.0f / 60.0f;
  UIGameRoot* root = nullptr;
  engine::FloatingNumbers* layer = nullptr;
  double perFrame = 0;  // numbers shown per frame
  double owed = 0;
  std::mt19937 random{7};

  NumbersLevel(int visible, SDL_Renderer* renderer)
      : MeadowLevel(std::filesystem::temp_directory_path() / ("hf-bench-ui-" + std::to_string(::getpid())), {},
                    renderer) {
    if (!started || !manager->UIRoot()) return;
    root = manager->UIRoot();
    perFrame = visible * kFrame / UIGameRoot::kPopUpShowSeconds;
    // The warm-up draws nothing: frames drawn and never presented would
    // wait in SDL's queue and be drawn all at once by the first timed
    // present (seconds of it).
    render.SetDrawEveryFrame(false);
    // Past the pool's 10 s, so that as many numbers go back as come out.
    for (int i = 0; i < 660; ++i) Frame();
    for (auto* l : engine.FindObjectsOfType<engine::FloatingNumbers>()) layer = l;
    if (renderer) SDL_RenderPresent(renderer);
  }

  void Frame() {
    engine::Time::SetTimeScale(1.0f);
    owed += perFrame;
    const engine::Vector3 at = hero->GetTransform()->GetPosition();
    std::uniform_real_distribution<float> spread(-9.0f, 9.0f);
    for (; owed >= 1; owed -= 1) {
      root->ShowDamage(at + engine::Vector3(spread(random), 0, spread(random) * 0.6f), 1 + (random() % 40),
                       engine::Color(1, 0.92156863f, 0.015686275f, 1));
    }
    engine.Frame(kFrame);
  }
};

void NumbersFrame(benchmark::State& state, bool draw, bool images = true) {
  Stage& stage = TheStage();
  if (draw && !stage.ok) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  SDL_Renderer* renderer = draw ? stage.platform.Renderer() : nullptr;
  NumbersLevel level(static_cast<int>(state.range(0)), renderer);
  if (!level.root) {
    state.SkipWithError("the meadow level did not start");
    return;
  }
  level.render.SetDrawEveryFrame(false);
  if (level.layer) level.layer->SetImageCaching(images);
  double cpu = 0, submit = 0;
  auto clear = [&] {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
  };
  for (auto _ : state) {
    if (draw) {
      state.PauseTiming();
      level.Frame();
      state.ResumeTiming();
      const double c0 = ThreadSeconds();
      clear();
      level.ui.Draw();
      const double c1 = ThreadSeconds();
      SDL_RenderPresent(renderer);
      submit += c1 - c0;
      cpu += ThreadSeconds() - c0;
    } else {
      const double c0 = ThreadSeconds();
      level.Frame();
      cpu += ThreadSeconds() - c0;
    }
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["cpu_ms"] = cpu * 1e3 / frames;
  state.counters["numbers"] = level.layer ? level.layer->Count() : 0;
  if (!draw) return;
  // submit_cpu_ms: the interface's own work up to the driver (layout, the
  // numbers' quads, the batch); the rest of cpu_ms is the present, where
  // the driver fills the pixels.
  state.counters["submit_cpu_ms"] = submit * 1e3 / frames;
  if (level.layer) state.counters["quads"] = level.layer->LastDrawnQuads();
  state.counters["draw_calls"] = level.ui.Batch().LastDrawCalls();
  // The floor: the same frame's triangles drawn again in one call with one
  // texture, and presented (what the driver needs at best for those pixels).
  std::vector<SDL_Vertex> triangles;
  level.ui.Batch().SetCapture(&triangles);
  clear();
  level.ui.Draw();
  level.ui.Batch().SetCapture(nullptr);
  SDL_RenderPresent(renderer);
  SDL_Texture* page = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1024, 1024);
  std::vector<Uint32> pixels(1024 * 1024, 0x80ffffffu);
  SDL_UpdateTexture(page, nullptr, pixels.data(), 1024 * 4);
  SDL_SetTextureBlendMode(page, SDL_BLENDMODE_BLEND);
  constexpr int kFloorFrames = 30;
  auto floor = [&](const std::vector<SDL_Vertex>& vertices) {
    const double c0 = ThreadSeconds();
    for (int i = 0; i < kFloorFrames; ++i) {
      clear();
      SDL_RenderGeometry(renderer, page, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
      SDL_RenderPresent(renderer);
    }
    return (ThreadSeconds() - c0) * 1e3 / kFloorFrames;
  };
  state.counters["floor_cpu_ms"] = floor(triangles);
  // floor_nofill_cpu_ms: the same triangles, each shrunk to a speck that
  // covers no pixel: what the driver spends on the vertices and triangles
  // alone, before it fills anything (this thread's share of the floor).
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const SDL_FPoint p = triangles[i].position;
    triangles[i + 1].position = SDL_FPoint{p.x + 0.3f, p.y};
    triangles[i + 2].position = SDL_FPoint{p.x + 0.6f, p.y + 0.2f};
  }
  state.counters["floor_nofill_cpu_ms"] = floor(triangles);
  SDL_DestroyTexture(page);
  level.ui.SetRenderer(nullptr);
}

BENCHMARK_CAPTURE(NumbersFrame, sim, false)
    ->Name("BM_UI/Numbers/Sim")
    ->Arg(0)
    ->Arg(16000)
    ->Iterations(240)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(NumbersFrame, draw, true)
    ->Name("BM_UI/Numbers/Draw")
    ->Arg(0)
    ->Arg(16000)
    ->Iterations(120)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(NumbersFrame, draw_per_digit, true, false)
    ->Name("BM_UI/Numbers/Draw/PerDigit")
    ->Arg(16000)
    ->Iterations(120)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
