/*
 * Loads colour keys and blends the two around a given time; Evaluate counts on ascending times,
 * which loading enforces.
 */
#include "game/ui/run/ColorGradient.h"

#include <algorithm>

void ColorGradient::Fields(engine::Archive& a) {
  a.Field("keys", _keys);
  if (a.IsLoading()) {
    for (size_t i = 1; i < _keys.size(); ++i) {
      if (_keys[i].time < _keys[i - 1].time) {
        a.Error("keys", "key " + std::to_string(i) + " comes before the key ahead of it; keys go in ascending time");
        // One report and one sort cover the whole list; being stable, it keeps keys of equal time
        // in authored order.
        std::stable_sort(_keys.begin(), _keys.end(), [](const Key& l, const Key& r) { return l.time < r.time; });
        break;
      }
    }
  }
}

engine::Color ColorGradient::Evaluate(float t) const {
  if (_keys.empty()) return engine::Color::White();
  // Written as a negation so that a NaN t also lands here.
  if (!(t > _keys.front().time)) return _keys.front().color;
  if (t >= _keys.back().time) return _keys.back().color;
  size_t i = 1;
  while (i < _keys.size() && _keys[i].time < t) ++i;
  const Key& a = _keys[i - 1];
  const Key& b = _keys[i];
  const float span = b.time - a.time;
  // Keys at 0.2 and 0.6 with t = 0.3 give u = 0.25.
  const float u = span > 0 ? (t - a.time) / span : 1.0f;
  auto mix = [u](float x, float y) { return x + (y - x) * u; };
  return {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b), mix(a.color.a, b.color.a)};
}
