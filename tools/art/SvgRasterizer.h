#pragma once
// Renders SVG text to an RGBA image with librsvg. The SVG's width and height
// (in px) are its 1x size; `scale` multiplies both, rounded to whole pixels.
// Safe to use from several threads at once: nothing is shared between calls.
#include <optional>
#include <string>

#include "Image.h"

namespace art {

class SvgRasterizer {
public:
  // `origin` names the source in error messages (file and frame).
  static std::optional<Image> Render(const std::string& svgText, double scale, const std::string& origin,
                                     std::string& error);
};

}  // namespace art
