#pragma once
// An atlas manifest (content/art/<atlas>/atlas.json) turned into the list of
// frames to render. Each frame knows its SVG (relative to the atlas folder),
// the values that fill the template, its render scale, pivot and nine-slice
// borders. Animated entries expand into one frame per step, named
// "<name>/<state>_<i>" for rigged characters and "<name>_<i>" otherwise.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "ParamSet.h"

namespace art {

struct FrameJob {
  std::string name;
  std::string svg;             // path relative to the atlas folder
  ParamSet params;
  double scale = 1.0;          // multiplies the SVG's own size
  std::array<double, 2> pivot{0.5, 0.5};  // from the bottom-left corner, y up, 0..1
  std::array<int, 4> slice{0, 0, 0, 0};   // left, bottom, right, top, 1x pixels
};

struct AnimationInfo {
  std::string name;  // frames are name + "_0" ... name + "_<frames-1>"
  int frames = 0;
  double fps = 0;
  bool loop = false;
};

class AtlasManifest {
public:
  // Reads and expands the manifest; on failure returns nothing and `error`
  // names the file and the field.
  static std::optional<AtlasManifest> Load(const std::string& path, std::string& error);

  std::string atlas;
  int maxPageSize = 2048;
  int padding = 2;
  std::vector<FrameJob> frames;
  std::vector<AnimationInfo> animations;
};

}  // namespace art
