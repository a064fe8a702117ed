#pragma once
// A small sprite atlas written to a scratch content folder for render tests:
// solid-colour frames (with an optional transparent border) in one page
// "sprites/<name>.png" with its index "sprites/<name>.json", laid out as the
// content build lays out real atlases.

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace test {

struct TestFrame {
  std::string name;
  engine::Color color;
  int width = 16;
  int height = 16;
  engine::Vector2 pivot{0.5f, 0.5f};
  int border = 0;  // transparent pixels around the colour
  engine::Color right{-1, -1, -1, -1};  // when set, the right half's colour
};

class TestAtlas {
 public:
  // Writes the atlas; `root` is the content folder that holds sprites/.
  TestAtlas(std::string atlasName, std::vector<TestFrame> frames,
            std::vector<std::pair<std::string, int>> animations = {});
  ~TestAtlas();
  const std::string& Root() const { return _root; }

 private:
  std::string _root;
};

}  // namespace test
