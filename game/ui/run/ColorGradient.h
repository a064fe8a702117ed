#pragma once
// A colour gradient over 0..1, authored as keys {"time": t, "color": c} in
// ascending time and read by Evaluate: linear between keys (every channel,
// alpha included), the first key's colour before it and the last key's
// after it; white without keys.

#include <vector>

#include "engine/core/Archive.h"

class ColorGradient {
 public:
  struct Key {
    float time = 0;
    engine::Color color = engine::Color::White();
    void Fields(engine::Archive& a) {
      a.Field("time", time).Range(0.0f, 1.0f);
      a.Field("color", color);
    }
  };

  ColorGradient() = default;
  explicit ColorGradient(std::vector<Key> keys) : _keys(std::move(keys)) {}

  void Fields(engine::Archive& a);
  engine::Color Evaluate(float t) const;

 private:
  std::vector<Key> _keys;
};
