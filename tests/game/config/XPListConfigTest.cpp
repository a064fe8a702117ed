// The experience needed per level: clamped into the list, and never passed
// when the list is empty.

#include <gtest/gtest.h>

#include <limits>

#include "ContentFolder.h"
#include "game/config/XPListConfig.h"

namespace {

class XPListTest : public test::ContentFolder {};

TEST_F(XPListTest, LevelsReadTheirEntryClampedIntoTheList) {
  Write("xp.json", {{"$type", "XPListConfig"}, {"_xps", {10, 20, 40}}});
  auto xp = Load<XPListConfig>("xp.json");
  ASSERT_TRUE(xp);
  const std::pair<int, float> cases[] = {{1, 10}, {2, 20}, {3, 40}, {9, 40}, {0, 10}, {-5, 10}};
  for (auto [level, need] : cases) EXPECT_EQ(xp->XPByLevel(level), need) << "level " << level;
  EXPECT_TRUE(report.Empty()) << Errors();
}

TEST_F(XPListTest, AnEmptyListIsNeverPassed) {
  XPListConfig empty;
  EXPECT_EQ(empty.XPByLevel(1), 3.4028235e38f);
  EXPECT_EQ(empty.XPByLevel(1), std::numeric_limits<float>::max());
}

TEST_F(XPListTest, ANeedOfZeroAndAnEmptyListAreRefused) {
  // A need of 0 would be passed again at once, for ever; an empty list has
  // no need at all, and the heads-up text no maximum.
  Write("xp.json", {{"$type", "XPListConfig"}, {"_xps", {10, 0}}});
  Load<XPListConfig>("xp.json");
  EXPECT_TRUE(report.Contains("xp.json: field '_xps[1]': value 0")) << Errors();
  Write("empty.json", {{"$type", "XPListConfig"}, {"_xps", engine::Json::array()}});
  Load<XPListConfig>("empty.json");
  EXPECT_TRUE(report.Contains("empty.json: field '_xps': the list of experience needs is empty")) << Errors();
}

}  // namespace
