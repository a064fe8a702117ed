/*
 * Paints the requested frames in a single row on one transparent page, then saves that page and a
 * JSON index describing it under a scratch folder. The constructor does all the work, so the files
 * can be read as soon as it returns, and they last until the destructor deletes the folder.
 */
#include "TestAtlas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace test {

namespace fs = std::filesystem;

TestAtlas::TestAtlas(std::string atlasName, std::vector<TestFrame> frames,
                     std::vector<std::pair<std::string, int>> animations) {
  // The process id and this counter together give each atlas its own folder, even when test
  // processes run side by side.
  static int counter = 0;
  _root = (fs::temp_directory_path() / ("hf_render_" + std::to_string(::getpid()) + "_" + std::to_string(++counter)))
              .string();
  fs::create_directories(fs::path(_root) / "sprites");
  // Two clear pixels surround each frame: two 16 x 16 frames give a 38 x 20 page, with x at 2 and
  // 20.
  int width = 2, height = 2;
  for (const auto& f : frames) {
    width += f.width + 2;
    height = std::max(height, f.height + 4);
  }
  SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(page, nullptr, SDL_MapRGBA(page->format, 0, 0, 0, 0));
  nlohmann::json index = {{"format", "hordefall-atlas"}, {"version", 1}, {"atlas", atlasName}};
  index["pages"] = nlohmann::json::array(
      {{{"image", atlasName + ".png"}, {"image2x", atlasName + "@2x.png"}, {"width", width}, {"height", height}}});
  index["frames"] = nlohmann::json::array();
  int x = 2;
  for (const auto& f : frames) {
    // Rounds to the nearest level, so 0.5 becomes 128; channels must lie within 0 to 1, as nothing
    // clamps them.
    auto b = [](float v) { return static_cast<Uint8>(v * 255.0f + 0.5f); };
    SDL_Rect inner{x + f.border, 2 + f.border, f.width - 2 * f.border, f.height - 2 * f.border};
    SDL_FillRect(page, &inner, SDL_MapRGBA(page->format, b(f.color.r), b(f.color.g), b(f.color.b), b(f.color.a)));
    // A negative red means no second colour. With an odd inner width the right part takes the
    // spare pixel: 5 splits into 2 and 3.
    if (f.right.r >= 0) {
      SDL_Rect half{inner.x + inner.w / 2, inner.y, inner.w - inner.w / 2, inner.h};
      SDL_FillRect(page, &half, SDL_MapRGBA(page->format, b(f.right.r), b(f.right.g), b(f.right.b), b(f.right.a)));
    }
    index["frames"].push_back({{"name", f.name},
                               {"page", 0},
                               {"x", x},
                               {"y", 2},
                               {"w", f.width},
                               {"h", f.height},
                               {"pivot", {f.pivot.x, f.pivot.y}}});
    x += f.width + 2;
  }
  index["animations"] = nlohmann::json::array();
  for (const auto& [name, count] : animations) {
    index["animations"].push_back({{"name", name}, {"frames", count}, {"fps", 10}, {"loop", true}});
  }
  IMG_SavePNG(page, (fs::path(_root) / "sprites" / (atlasName + ".png")).string().c_str());
  SDL_FreeSurface(page);
  std::ofstream(fs::path(_root) / "sprites" / (atlasName + ".json")) << index.dump(1);
}

TestAtlas::~TestAtlas() {
  std::error_code ec;
  // The error code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(_root, ec);
}

}  // namespace test
