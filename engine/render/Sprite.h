#pragma once
// A picture that renderers draw: a rectangle of a page of the sprite library,
// its size in source pixels and its pivot. Each page texture holds below the
// picture a white silhouette of it (same alpha), which the sprite material
// uses to blend a picture towards a tint colour; see SpriteLibrary::Textures.

#include <string>

#include "engine/core/Math.h"

namespace engine {

struct Sprite {
  std::string name;
  int page = -1;             // page of the library; -1: no picture
  Vector4 uv{0, 0, 1, 1};    // u0, v0 (top-left), u1, v1 (bottom-right) over the page picture
  Vector2 size{1, 1};        // 1x source pixels
  Vector2 pivot{0.5f, 0.5f};  // fraction of the size from the bottom-left corner, y up
};

}  // namespace engine
