#pragma once
// A curve of one float over time (seconds), authored as keys [time, value]
// in ascending time and read by Evaluate: linear between keys, the first
// key's value before it and the last key's value after it; 0 without keys.
// With smooth on, each span eases in and out (smoothstep) instead of being
// straight, which gives motions that start and stop softly.

#include <vector>

#include "engine/core/Archive.h"

class AnimationCurve {
 public:
  AnimationCurve() = default;
  AnimationCurve(std::vector<engine::Vector2> keys, bool smooth = false)
      : _keys(std::move(keys)), _smooth(smooth) {}

  void Fields(engine::Archive& a);

  float Evaluate(float time) const;
  const std::vector<engine::Vector2>& Keys() const { return _keys; }
  bool Empty() const { return _keys.empty(); }
  // Same keys and the same smoothing (the span hint below is not part of it).
  bool operator==(const AnimationCurve& other) const { return _smooth == other._smooth && _keys == other._keys; }
  // Time of the last key (0 without keys).
  float Duration() const { return _keys.empty() ? 0.0f : _keys.back().x; }

 private:
  std::vector<engine::Vector2> _keys;  // (time, value)
  bool _smooth = false;
  // The span the last Evaluate read (its first key): readers mostly ask for
  // growing times, which then need no search. A hint only; any value works.
  mutable size_t _span = 0;
};
