#include "game/foundation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

void AnimationCurve::Fields(engine::Archive& a) {
  a.Field("keys", _keys);
  a.Field("smooth", _smooth);
  if (a.IsLoading()) {
    for (size_t i = 1; i < _keys.size(); ++i) {
      if (_keys[i].x < _keys[i - 1].x) {
        a.Error("keys", "key " + std::to_string(i) + " comes before the key ahead of it; keys go in ascending time");
        std::stable_sort(_keys.begin(), _keys.end(), [](auto& l, auto& r) { return l.x < r.x; });
        break;
      }
    }
  }
}

float AnimationCurve::Evaluate(float time) const {
  if (_keys.empty()) return 0.0f;
  if (time <= _keys.front().x) return _keys.front().y;
  if (time >= _keys.back().x) return _keys.back().y;
  // The span that holds time: the first key later than it and the one before.
  // Keys ascend, so a span i with keys[i].x <= time < keys[i + 1].x is that
  // one; the last span read, or the one after it, mostly is.
  const size_t n = _keys.size();
  size_t i = _span;
  auto holds = [&](size_t s) { return s + 1 < n && _keys[s].x <= time && time < _keys[s + 1].x; };
  if (!holds(i)) {
    if (holds(i + 1)) {
      ++i;
    } else {
      auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                                   [](float t, const engine::Vector2& k) { return t < k.x; });
      i = static_cast<size_t>(next - _keys.begin()) - 1;
    }
    // A time that is no number falls in no span.
    if (i + 1 >= n) return _keys.back().y;
    _span = i;
  }
  const engine::Vector2& b = _keys[i + 1];
  const engine::Vector2& a = _keys[i];
  const float span = b.x - a.x;
  float u = span > 0 ? (time - a.x) / span : 1.0f;
  if (_smooth) u = u * u * (3.0f - 2.0f * u);
  return a.y + (b.y - a.y) * u;
}
