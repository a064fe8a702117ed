// Drawing N sprites into SDL's offscreen renderer (Mesa's software GL, as in
// headless runs): the render system's batches beside one draw call per
// sprite, the same sprites and the same picture. One iteration is a whole
// frame: projection, visibility, sorting, the draw calls and the present;
// build_ms is the part before the present.

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace {

namespace fs = std::filesystem;

// One atlas page of 16 creature-sized frames, as the game's units atlas holds them.
std::string WriteAtlas() {
  const fs::path root = fs::temp_directory_path() / ("hf_bench_render_" + std::to_string(::getpid()));
  fs::create_directories(root / "sprites");
  const int size = 64, columns = 4;
  SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, columns * (size + 2), columns * (size + 2), 32,
                                                     SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(page, nullptr, 0);
  nlohmann::json index = {{"format", "hordefall-atlas"}, {"version", 1}, {"atlas", "bench"}};
  index["pages"] = {{{"image", "bench.png"}, {"image2x", "bench@2x.png"}, {"width", page->w}, {"height", page->h}}};
  index["frames"] = nlohmann::json::array();
  for (int i = 0; i < columns * columns; ++i) {
    const int x = (i % columns) * (size + 2) + 1, y = (i / columns) * (size + 2) + 1;
    SDL_Rect body{x + 12, y + 8, size - 24, size - 12};
    SDL_FillRect(page, &body, SDL_MapRGBA(page->format, 40 + 13 * i, 200 - 9 * i, 90 + 7 * i, 255));
    index["frames"].push_back({{"name", "unit_" + std::to_string(i)}, {"page", 0}, {"x", x}, {"y", y}, {"w", size},
                               {"h", size}, {"pivot", {0.5, 0.1}}});
  }
  IMG_SavePNG(page, (root / "sprites" / "bench.png").string().c_str());
  SDL_FreeSurface(page);
  std::ofstream(root / "sprites" / "bench.json") << index.dump();
  return root.string();
}

struct Stage {
  engine::Platform platform;
  std::string root;
  bool ok = false;
  Stage() {
    engine::PlatformOptions o;
    o.headless = true;
    o.width = 1280;
    o.height = 720;
    std::string error;
    ok = platform.Init(o, error);
    if (!ok) fprintf(stderr, "no offscreen renderer: %s\n", error.c_str());
    root = WriteAtlas();
  }
  ~Stage() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

Stage& TheStage() {
  static Stage stage;
  return stage;
}

void Sprites(benchmark::State& state, bool batching) {
  Stage& stage = TheStage();
  if (!stage.ok) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  const int n = static_cast<int>(state.range(0));
  engine::Engine engine;
  engine.Scenes().CreateScene("Bench");
  engine::RegisterRenderTypes();
  engine::RenderSystem render(stage.platform.Renderer());
  render.Sprites().SetRoots({stage.root});
  render.SetBatching(batching);
  engine.AddSystem(&render);

  auto* cam = engine::GameObject::Create("Main Camera");
  cam->GetTransform()->SetPosition({0, 18, -16});
  cam->GetTransform()->SetEulerAngles({50, 0, 0});
  cam->AddComponent<engine::Camera>();
  uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / static_cast<float>(1 << 24);
  };
  for (int i = 0; i < n; ++i) {
    auto* go = engine::GameObject::Create("Enemy");
    go->GetTransform()->SetPosition({-14 + 28 * next(), 0, -8 + 20 * next()});
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->SetSprite("unit_" + std::to_string(i % 16));
    r->SetFlipX(next() < 0.5f);
    if (i % 10 == 0) {
      r->GetMaterial().SetFloat("_Damage", 0.6f);
      r->GetMaterial().SetColor("_DamageColor", {1, 1, 1, 1});
    }
  }
  render.DrawNow();  // textures made outside the timing
  SDL_RenderPresent(stage.platform.Renderer());
  // Building the frame (projection, visibility, sorting, the batches and
  // SDL's command queue) is timed apart: the present then runs the queue
  // through the GL driver, whose software rasteriser fills the pixels.
  double buildSeconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    render.DrawNow();
    buildSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    SDL_RenderPresent(stage.platform.Renderer());
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["build_ms"] = benchmark::Counter(buildSeconds * 1000.0, benchmark::Counter::kAvgIterations);
  state.counters["draw_calls"] = render.LastStats().drawCalls;
  state.counters["drawn"] = render.LastStats().drawn;
  engine.RemoveSystem(&render);
}

BENCHMARK_CAPTURE(Sprites, batched, true)
    ->Name("BM_Render/Sprites")
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK_CAPTURE(Sprites, one_call_each, false)
    ->Name("BM_Render/OneCallPerSprite")
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
