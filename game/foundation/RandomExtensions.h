#pragma once
// The weighted random choice that drops, knockback chances and the chest
// roulette draw through, and a pick among float ranges. Both use the game's
// one random source.

#include <vector>

class RandomExtensions {
 public:
  // Index chosen by weight. Negative weights count as 0; a zero weight before
  // the last is never chosen; the last index is the fall-back (also when every
  // weight is 0). Throws std::invalid_argument on an empty list.
  static int Probability(std::vector<float> probabilities);
  // A value drawn between ranges[2k] and ranges[2k + 1] for a pair k chosen
  // uniformly; an odd last element is never used. Throws
  // std::invalid_argument with fewer than 2 elements.
  static float RandomPairRange(const std::vector<float>& ranges);
};
