#pragma once
// Draws every sprite of a set of atlases, each with its name, on a neutral
// grey sheet, grouped by atlas, so the whole set can be reviewed at once.
// Sprites keep their 1x size unless they are larger than a cell.
#include <string>
#include <vector>

namespace content {

class ContactSheet {
public:
  // `indexPaths` are atlas index files (sprites/<atlas>.json). Writes one PNG.
  static bool Write(const std::vector<std::string>& indexPaths, const std::string& outPng, int columns,
                    std::string& error);
};

}  // namespace content
