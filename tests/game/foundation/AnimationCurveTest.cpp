// Animation curves: the value between and around the keys, whichever order
// the times are asked in (a curve remembers the span it read last).

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/foundation/AnimationCurve.h"

namespace {

TEST(AnimationCurveTest, ReadsTheSpanOfEachTimeInAnyOrder) {
  // A flat span, a repeated key time (a jump) and a falling end.
  const AnimationCurve curve({{0, 0}, {1, 10}, {2, 10}, {2, 30}, {4, 10}});
  struct Case {
    float time;
    float value;
  };
  // Growing, then back to an earlier span, a skip of several spans, the
  // jump from both sides, and the ends.
  const Case cases[] = {
      {0.5f, 5},  {0.75f, 7.5f}, {1.5f, 10}, {3, 20},   {0.25f, 2.5f}, {3.5f, 15}, {1.999f, 10},
      {2, 30},    {2.5f, 25},    {-1, 0},    {0, 0},    {4, 10},       {9, 10},    {1, 10},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(curve.Evaluate(c.time), c.value) << "at " << c.time;
}

TEST(AnimationCurveTest, SmoothSpansEaseAndOddTimesStayInRange) {
  const AnimationCurve smooth({{0, 0}, {2, 8}}, true);
  EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 8 * 0.15625f);
  EXPECT_FLOAT_EQ(smooth.Evaluate(1), 4);
  EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 8 * 0.15625f);
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(1), 0);
  EXPECT_FLOAT_EQ(AnimationCurve({{1, 3}}).Evaluate(0.5f), 3);
  // Not a number: a value of the curve, never a read past its keys.
  const float v = smooth.Evaluate(std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(v == 0 || v == 8);
}

}  // namespace
