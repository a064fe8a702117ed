/*
 * Hands out SDL_ttf fonts by path and pixel size. Get looks in the open fonts first, then in the
 * paths that have failed, and only then has Resolve find a file to open. Resolve asks the current
 * asset database and falls back to the path as a plain file name.
 */
#include "engine/ui/UIFontLibrary.h"

#include <algorithm>
#include <filesystem>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"

namespace engine {

UIFontLibrary::UIFontLibrary() {
  // SDL_ttf counts its initialisations, so every library takes one and gives it back.
  if (TTF_Init() == 0) {
    _ttfStarted = true;
  } else {
    Log::Error(std::string("fonts: SDL_ttf cannot start: ") + TTF_GetError());
  }
}

UIFontLibrary::~UIFontLibrary() {
  // The fonts must be closed before TTF_Quit shuts down the library they belong to.
  for (auto& [key, font] : _fonts) {
    if (font) TTF_CloseFont(font);
  }
  if (_ttfStarted) TTF_Quit();
}

std::string UIFontLibrary::Resolve(const std::string& path) {
  if (AssetDatabase* db = AssetDatabase::Current()) {
    std::string full = db->FullPath(path);
    if (!full.empty()) return full;
  }
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec)) return path;
  return {};
}

TTF_Font* UIFontLibrary::Get(const std::string& path, int pixelSize) {
  if (!_ttfStarted) return nullptr;
  // Clamping comes before the key is built, so requests for 600 and 512 share one font.
  pixelSize = std::clamp(pixelSize, 1, 512);
  const auto key = std::make_pair(path, pixelSize);
  auto it = _fonts.find(key);
  if (it != _fonts.end()) return it->second;
  // A failure is kept by path alone: after one size fails, no further size is tried, though sizes
  // already open are still found above.
  if (_failed.count(path)) return nullptr;
  const std::string file = Resolve(path);
  TTF_Font* font = nullptr;
  if (file.empty()) {
    Log::Error("fonts: \"" + path + "\" is in none of the content folders (the build copies the fonts into "
               "its content/fonts/)");
  } else {
    // SDL_ttf measures point sizes at 72 dpi, so points are pixels here.
    font = TTF_OpenFont(file.c_str(), pixelSize);
    if (!font) Log::Error("fonts: cannot open " + file + ": " + TTF_GetError());
  }
  if (!font) {
    _failed.insert(path);
    return nullptr;
  }
  _fonts[key] = font;
  return font;
}

}  // namespace engine
