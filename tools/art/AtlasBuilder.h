#pragma once
// Builds one atlas: renders every frame of a manifest at 1x and 2x, packs the
// 1x rectangles into pages (the 2x page is the same layout at twice the size),
// and writes <atlas>.png, <atlas>@2x.png (further pages <atlas>_<k>.png) and
// the index <atlas>.json. The same sources always give byte-identical files.
#include <string>
#include <vector>

#include "AtlasManifest.h"
#include "Image.h"

namespace art {

struct RenderedFrame {
  Image x1;
  Image x2;
};

class AtlasBuilder {
public:
  explicit AtlasBuilder(int threads) : _threads(threads < 1 ? 1 : threads) {}

  // Renders every frame of `manifest` (whose folder is `artDir`). Returns
  // false with every failing frame listed in `error`, one per line.
  bool Render(const AtlasManifest& manifest, const std::string& artDir, std::vector<RenderedFrame>& out,
              std::string& error) const;

  // Packs, composes and writes the pages and the index into `outDir`.
  bool Write(const AtlasManifest& manifest, const std::vector<RenderedFrame>& frames, const std::string& outDir,
             std::string& error) const;

private:
  int _threads;
};

}  // namespace art
