// The drop table: absolute chances derived from the conditional ones, and
// draws that follow them.

#include <gtest/gtest.h>

#include <map>

#include "ContentFolder.h"
#include "engine/core/Random.h"
#include "game/config/DropConfig.h"

namespace {

using CT = CollectableType;

TEST(DropConfig, DerivesAbsoluteChancesWithANoDropEntry) {
  struct Case {
    std::vector<DropElement> elements;
    std::vector<float> expected;
  };
  // A line's chance applies to what the earlier lines left over. For 0.5 and 0.2 that is 0.5, then
  // 0.5 x 0.2 = 0.1, and the remaining 0.4 is no drop. Three lines of 0.1 leave 0.9 x 0.9 x 0.9 =
  // 0.729.
  const Case cases[] = {
      {{}, {1}},
      {{{CT::Xp, 1}}, {1}},
      {{{CT::Xp, 0.5f}, {CT::Currency, 0.2f}}, {0.5f, 0.1f, 0.4f}},
      {{{CT::Hp, 0.1f}, {CT::Magnet, 0.1f}, {CT::Chest, 0.1f}}, {0.1f, 0.09f, 0.081f, 0.729f}},
      // A certain line leaves nothing for later lines and no no-drop entry.
      {{{CT::Xp, 1}, {CT::Chest, 0.5f}}, {1, 0}},
  };
  for (const Case& c : cases) {
    DropConfig table;
    table.SetElements(c.elements);
    // Must hold before the loop indexes both lists, and it also catches an unwanted no-drop entry.
    ASSERT_EQ(table.Probabilities().size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(table.Probabilities()[i], c.expected[i], 1e-6);
  }
}

TEST(DropConfig, DrawsFollowTheChancesAndNeverChangeTheTable) {
  // A fixed seed makes the counts repeatable.
  engine::Random::InitState(7);
  DropConfig table;
  table.SetElements({{CT::Xp, 0.5f}, {CT::Currency, 0.2f}});
  // A copy, not a reference, or the table would be compared with itself.
  const std::vector<float> before = table.Probabilities();
  std::map<CT, int> counts;
  const int n = 20000;
  for (int i = 0; i < n; ++i) counts[table.GetRandomElement()]++;
  EXPECT_EQ(table.Probabilities(), before);
  // The standard deviation at 20000 draws is about 0.0035, so 0.02 leaves ample room.
  EXPECT_NEAR(counts[CT::Xp] / double(n), 0.5, 0.02);
  EXPECT_NEAR(counts[CT::Currency] / double(n), 0.1, 0.02);
  EXPECT_NEAR(counts[CT::None] / double(n), 0.4, 0.02);

  DropConfig always;
  always.SetElements({{CT::Xp, 1}, {CT::Chest, 0.5f}});
  DropConfig nothing;
  // An empty list is still derived and gives the single no-drop entry of 1, unlike a table never
  // set.
  nothing.SetElements({});
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(always.GetRandomElement(), CT::Xp) << "a later line after a certain one is never drawn";
    EXPECT_EQ(nothing.GetRandomElement(), CT::None);
  }
}

TEST(DropConfig, ATableNeverDerivedIsRefusedByTheDraw) {
  DropConfig table;  // made in code without elements or derivation
  EXPECT_THROW(table.GetRandomElement(), std::invalid_argument);
}

// A suite name of its own, because GoogleTest does not allow TEST and TEST_F to share one.
class DropConfigFile : public test::ContentFolder {};

TEST_F(DropConfigFile, LoadingDerivesTheListWhateverTheFileHolds) {
  // The stored list has one entry of 0.9; the derived one is 0.1, 0.09 and 0.81.
  Write("drop.json", {{"$type", "DropConfig"},
                      {"_elements", {{{"_collectableType", "Hp"}, {"_probability", 0.1}},
                                     {{"_collectableType", "Magnet"}, {"_probability", 0.1}}}},
                      {"_probabilities", {0.9}}});
  auto table = Load<DropConfig>("drop.json");
  ASSERT_TRUE(table);
  ASSERT_EQ(table->Probabilities().size(), 3u);
  EXPECT_NEAR(table->Probabilities()[1], 0.09f, 1e-6);
  EXPECT_TRUE(report.Empty()) << Errors();
}

}  // namespace
