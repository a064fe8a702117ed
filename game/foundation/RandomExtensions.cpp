/*
 * Picks an index by weight through a running total, and a float from one of several ranges stored
 * as consecutive pairs.
 */
#include "game/foundation/RandomExtensions.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Random.h"

int RandomExtensions::Probability(std::vector<float> probabilities) {
  if (probabilities.empty()) throw std::invalid_argument("Probabilities can't an array woth zero length");
  float sum = 0;
  for (float& w : probabilities) {
    w = std::max(w, 0.0f);
    sum += w;
  }
  const float scale = 1.0f / sum;  // infinite when every weight is 0: nothing before the last is chosen
  for (float& w : probabilities) w *= scale;
  const float r = engine::Random::Value();
  float total = 0;
  const int last = static_cast<int>(probabilities.size()) - 1;
  for (int i = 0; i < last; ++i) {
    const float w = probabilities[i];
    // Without the skip, a draw of 0 would pick a leading zero weight. When sum is 0 the scaled
    // weights are NaN, which w == 0 misses.
    if (w == 0 || sum == 0) continue;
    total += w;
    // Weights 1, 0, 3 become 0.25, 0, 0.75: a draw of 0.2 gives index 0, 0.6 gives 2.
    if (r <= total) return i;
  }
  return last;
}

float RandomExtensions::RandomPairRange(const std::vector<float>& ranges) {
  if (ranges.size() < 2) throw std::invalid_argument("Ranges must have at least 2 parameters");
  const int pairs = static_cast<int>(ranges.size() / 2);
  const int k = engine::Random::Range(0, pairs);
  return engine::Random::Range(ranges[2 * k], ranges[2 * k + 1]);
}
