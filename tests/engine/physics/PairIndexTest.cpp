// The pair index against a standard map under a long run of inserts, finds
// and erases over keys that crowd few home slots, as the pairs of a busy
// crowd come and go.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "engine/physics/PairIndex.h"

namespace {

TEST(PairIndex, AgreesWithAMapWhilePairsComeAndGo) {
  engine::PairIndex index;
  std::map<uint64_t, uint32_t> expected;
  uint32_t state = 7;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  for (int step = 0; step < 200000; ++step) {
    // Pairs of a few hundred ids: many keys, long probe runs, erases in the middle of them.
    const uint64_t key = (uint64_t(1 + next() % 300) << 32) | (1 + next() % 300);
    switch (next() % 3) {
      case 0:
        index.Insert(key, static_cast<uint32_t>(step));
        expected[key] = static_cast<uint32_t>(step);
        break;
      case 1:
        index.Erase(key);
        expected.erase(key);
        break;
      default:
        if (uint32_t* value = index.Find(key)) *value += 1, expected.at(key) += 1;
        break;
    }
    ASSERT_EQ(index.Size(), expected.size()) << "step " << step;
  }
  for (const auto& [key, value] : expected) {
    const uint32_t* found = index.Find(key);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, value);
  }
  for (uint64_t a = 1; a <= 300; ++a) {
    for (uint64_t b = 1; b <= 300; ++b) {
      const uint64_t key = (a << 32) | b;
      ASSERT_EQ(index.Find(key) != nullptr, expected.count(key) == 1);
    }
  }
}

}  // namespace
