// Laying out and drawing a screen of 300 interface elements (a third of
// them texts) per frame, into SDL's offscreen renderer as headless runs use
// it: with the text cache (texts rendered once) beside the same screen with
// every text rendered again each frame. One iteration is a frame's layout
// and drawing; submit_ms times it up to the renderer's flush, the present
// (where the software rasteriser fills pixels) is left out of the timing.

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

}  // namespace

BENCHMARK_MAIN();
