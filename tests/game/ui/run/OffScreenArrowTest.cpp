// The arithmetic under the run interface's pointers and bubbles: where an
// off-screen arrow lands and how it turns, how far a description bubble is
// pushed off the screen's edges, and the health bar's colour gradient.

#include <gtest/gtest.h>

#include "game/ui/run/ColorGradient.h"
#include "game/ui/run/OffScreenArrow.h"
#include "game/ui/run/PerksDescription.h"

namespace {

TEST(OffScreenArrowTest, TheArrowSitsOnTheTargetInsideAndOnTheBorderOutsideTurnedTowardsIt) {
  // An area of 800 by 600 canvas units: half size (400, 300), centre (400, 300).
  const engine::Vector2 h(400, 300);
  struct Case {
    const char* what;
    engine::Vector2 target;  // canvas position
    engine::Vector2 offset;
    float y0;
    engine::Vector2 position;
    float angle;
  };
  const Case cases[] = {
      {"at the centre", {400, 300}, {0, 0}, 0, {0, 0}, 0},
      {"at the centre, shifted", {400, 300}, {10, -20}, 0, {10, -20}, -153.4349f},
      {"inside, up and right", {500, 400}, {0, 0}, 0, {100, 100}, -45},
      {"far to the right", {5000, 300}, {0, 0}, 0, {400, 0}, -90},
      {"far to the left", {-5000, 300}, {0, 0}, 0, {-400, 0}, 90},
      {"far below", {400, -9000}, {0, 0}, 0, {0, -300}, 180},
      {"far above", {400, 9000}, {0, 0}, 0, {0, 300}, 0},
      {"out past a corner", {1200, 900}, {0, 0}, 0, {400, 300}, -53.1301f},
      {"above a safe area that starts 60 pixels up", {400, 360}, {0, 0}, 60, {0, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const engine::Vector2 q = OffScreenArrow::Place(c.target, h, c.offset, c.y0);
    EXPECT_NEAR(q.x, c.position.x, 1e-3f);
    EXPECT_NEAR(q.y, c.position.y, 1e-3f);
    EXPECT_NEAR(OffScreenArrow::Angle(q), c.angle, 1e-3f);
  }
  EXPECT_EQ(OffScreenArrow::Angle({1e-20f, 0}), 0.0f) << "too short to have a direction";
}

TEST(OffScreenArrowTest, ABubbleKeepsFiftyPixelsFromBothScreenEdges) {
  struct Case {
    float centre, width, shift;
  };
  // On a screen 1000 pixels wide.
  const Case cases[] = {
      {500, 200, 0},      // well inside
      {100, 200, 50},     // left edge at 0: pushed right to 50
      {950, 200, -100},   // right edge at 1050: pushed left to 950
      {500, 1000, 0},     // wider than the screen less 100: both rules, from one measurement (+50, then -50)
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(PerksDescription::EdgeShift(c.centre, c.width, 1000), c.shift) << "centre " << c.centre;
  }
}

TEST(OffScreenArrowTest, TheHealthColoursBlendBetweenTheirKeys) {
  const ColorGradient gradient({{0, {1, 0, 0, 1}}, {0.5f, {1, 1, 0, 1}}, {1, {0, 1, 0, 0.5f}}});
  struct Case {
    float t;
    engine::Color c;
  };
  const Case cases[] = {{-1, {1, 0, 0, 1}}, {0, {1, 0, 0, 1}},     {0.25f, {1, 0.5f, 0, 1}},
                        {0.5f, {1, 1, 0, 1}}, {0.75f, {0.5f, 1, 0, 0.75f}}, {2, {0, 1, 0, 0.5f}}};
  for (const Case& c : cases) {
    const engine::Color got = gradient.Evaluate(c.t);
    EXPECT_NEAR(got.r, c.c.r, 1e-5f) << c.t;
    EXPECT_NEAR(got.g, c.c.g, 1e-5f) << c.t;
    EXPECT_NEAR(got.a, c.c.a, 1e-5f) << c.t;
  }
}

}  // namespace
