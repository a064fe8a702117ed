#pragma once
// The index of one sprite atlas written by the content build (hf_atlas):
// where each named sprite lies on which page, its pivot and its nine-slice
// borders. A pure loader: it reads JSON only and never touches a texture.
//
// File format (sprites/<atlas>.json, version 1):
//   {
//     "format": "hordefall-atlas", "version": 1, "atlas": "units",
//     "pages": [ {"image": "units.png", "image2x": "units@2x.png",
//                 "width": 1024, "height": 512}, ... ],
//     "frames": [ {"name": "heroes/knight/walk_0", "page": 0,
//                  "x": 10, "y": 20, "w": 64, "h": 64,
//                  "pivot": [0.5, 0.12], "slice": [l, b, r, t]}, ... ],
//     "animations": [ {"name": "heroes/knight/walk", "frames": 6,
//                      "fps": 10, "loop": true}, ... ]
//   }
// Conventions:
//   - Page images are named relative to the index file's folder. The 2x image
//     has exactly twice the size of the 1x image, with every rectangle at
//     twice its coordinates, so one index serves both.
//   - x, y, w, h are 1x page pixels, x rightwards and y downwards from the
//     page's top-left corner (image convention).
//   - pivot is a fraction of the frame's size measured from its bottom-left
//     corner, x rightwards and y upwards: (0.5, 0) is the middle of the
//     bottom edge. Characters stand with their feet on the pivot.
//   - slice holds the nine-slice borders left, bottom, right, top in 1x
//     pixels; all zero (or absent) when the sprite is not sliced.
//   - "slice" is optional; every other frame field is required.
//   - An animation "a/b" with n frames names its frames "a/b_0" ... "a/b_<n-1>".
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct AtlasRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

struct SpriteFrame {
  std::string name;
  int page = 0;               // index into AtlasIndex::Pages()
  AtlasRect rect;             // 1x page pixels
  std::array<float, 2> pivot{0.5f, 0.5f};  // 0..1 from the bottom-left, y up
  std::array<int, 4> slice{0, 0, 0, 0};    // left, bottom, right, top in 1x pixels

  bool IsSliced() const { return slice[0] || slice[1] || slice[2] || slice[3]; }
};

struct AtlasPage {
  std::string image;    // 1x page, resolved against the index file's folder
  std::string image2x;  // 2x page, same layout at twice the size
  int width = 0;        // 1x size in pixels
  int height = 0;
};

struct SpriteAnimation {
  std::string name;
  int frames = 0;
  float fps = 0;
  bool loop = false;

  // Name of frame `index` (0-based) of this animation.
  std::string FrameName(int index) const { return name + "_" + std::to_string(index); }
};

class AtlasIndex {
public:
  // Reads `path`. On failure returns nothing and sets `error` to a message
  // that names the file and the field at fault.
  static std::optional<AtlasIndex> Load(const std::string& path, std::string& error);
  // Same, from JSON text; page images resolve against `folder`.
  static std::optional<AtlasIndex> Parse(const std::string& text, const std::string& origin,
                                         const std::string& folder, std::string& error);

  const std::string& Name() const { return _name; }
  const std::vector<AtlasPage>& Pages() const { return _pages; }
  const std::vector<SpriteFrame>& Frames() const { return _frames; }
  const std::vector<SpriteAnimation>& Animations() const { return _animations; }

  // The frame of that name, or null. The pointer stays valid as long as the
  // index lives and is not moved from.
  const SpriteFrame* Find(std::string_view name) const;
  const SpriteAnimation* FindAnimation(std::string_view name) const;

  auto begin() const { return _frames.begin(); }
  auto end() const { return _frames.end(); }
  size_t size() const { return _frames.size(); }

private:
  std::string _name;
  std::vector<AtlasPage> _pages;
  std::vector<SpriteFrame> _frames;
  std::vector<SpriteAnimation> _animations;
  std::unordered_map<std::string, size_t> _byName;  // frame name -> index into _frames
};

}  // namespace engine
