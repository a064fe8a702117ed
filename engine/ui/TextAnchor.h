#pragma once
// Where content sits inside a rectangle: text inside its label, children
// inside a layout group. Fractions: left/upper 0, centre/middle 0.5,
// right/lower 1 (vertical fractions count from the top).

#include "engine/core/Archive.h"

namespace engine {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

inline float HorizontalFraction(TextAnchor a) { return 0.5f * (static_cast<int>(a) % 3); }
inline float VerticalFractionFromTop(TextAnchor a) { return 0.5f * (static_cast<int>(a) / 3); }

}  // namespace engine

HF_ENUM_NAMES(engine::TextAnchor, {engine::TextAnchor::UpperLeft, "UpperLeft"},
              {engine::TextAnchor::UpperCenter, "UpperCenter"}, {engine::TextAnchor::UpperRight, "UpperRight"},
              {engine::TextAnchor::MiddleLeft, "MiddleLeft"}, {engine::TextAnchor::MiddleCenter, "MiddleCenter"},
              {engine::TextAnchor::MiddleRight, "MiddleRight"}, {engine::TextAnchor::LowerLeft, "LowerLeft"},
              {engine::TextAnchor::LowerCenter, "LowerCenter"}, {engine::TextAnchor::LowerRight, "LowerRight"});
