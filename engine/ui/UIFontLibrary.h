#pragma once
// The fonts of the interface, opened with SDL_ttf once per (content path,
// pixel size) and kept until the library goes. Paths are content paths
// ("fonts/body.ttf") found through the asset database's roots; a path that
// names a file directly also works. A font that cannot be opened is
// reported once and reads as null afterwards.

#include <map>
#include <set>
#include <string>
#include <utility>

#include <SDL_ttf.h>

namespace engine {

class UIFontLibrary {
 public:
  UIFontLibrary();
  ~UIFontLibrary();
  UIFontLibrary(const UIFontLibrary&) = delete;

  // The font at a pixel size (clamped to 1..512), or null.
  TTF_Font* Get(const std::string& path, int pixelSize);
  // The file a content path resolves to, or empty.
  static std::string Resolve(const std::string& path);

  static constexpr const char* kDefaultFont = "fonts/body.ttf";

 private:
  std::map<std::pair<std::string, int>, TTF_Font*> _fonts;
  std::set<std::string> _failed;
  bool _ttfStarted = false;
};

}  // namespace engine
