// The --safe-area option: "L,T,R,B" insets in pixels become the screen's
// safe rectangle (from the bottom-left corner, y up); anything else is
// refused with a message instead of a layout squeezed to nothing.

#include <gtest/gtest.h>

#include "app/GameApp.h"

namespace {

TEST(SafeAreaOption, InsetsBecomeTheSafeRectangleAndBadTextIsRefused) {
  struct Case {
    const char* text;
    bool ok;
    float x = 0, y = 0, w = 0, h = 0;
  };
  const Case cases[] = {
      {"0,120,0,80", true, 0, 80, 1280, 520},  // a notch on top, a home bar below
      {"40,0,60,0", true, 40, 0, 1180, 720},
      {"0,0,0,0", true, 0, 0, 1280, 720},
      {"0,120,0", false},
      {"0,120,0,80,5", false},
      {"a,0,0,0", false},
      {"0,-5,0,0", false},
      {"640,0,640,0", false},  // nothing left
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    float area[4] = {-1, -1, -1, -1};
    std::string error;
    ASSERT_EQ(ParseSafeArea(c.text, 1280, 720, area, error), c.ok) << error;
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(area[0], c.x);
    EXPECT_EQ(area[1], c.y);
    EXPECT_EQ(area[2], c.w);
    EXPECT_EQ(area[3], c.h);
  }
}

}  // namespace
