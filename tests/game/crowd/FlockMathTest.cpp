// The field-of-view test at its edges: rounding past a cosine of 1, lengths
// too small to give a direction, and the angle's own limit.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "game/crowd/FlockMath.h"

namespace {

using engine::Vector3;

TEST(FlockMathTest, TheViewAngleIsClampedNeverUndefined) {
  // Parallel vectors whose rounded cosine comes out above 1 would make acos
  // undefined; the clamp makes the angle 0, so they are in view.
  engine::Random::InitState(2);
  int above = 0;
  for (int i = 0; i < 20000; ++i) {
    const Vector3 f = engine::Random::InsideUnitSphere() * 7.0f + Vector3(0.01f);
    const Vector3 o = f * (1 + 10 * engine::Random::Value());
    const bool past = glm::dot(f, o) / (glm::length(f) * glm::length(o)) > 1.0f;
    above += past;
    const float angle = FlockMath::ViewAngle(f, o);
    ASSERT_FALSE(std::isnan(angle)) << i;
    ASSERT_LT(angle, 0.1f) << i;
    if (past) {
      ASSERT_TRUE(FlockMath::IsInView(f, o, 0)) << i;
    }
  }
  EXPECT_GT(above, 0);  // the case did come up
  // Opposite ones: 180, by the clamp below -1 too.
  const Vector3 back(-0.3f, 0.1f, -0.7f);
  EXPECT_FLOAT_EQ(FlockMath::ViewAngle(-back * 3.0f, back), 180);
}

TEST(FlockMathTest, SightAtItsEdges) {
  struct Case {
    Vector3 forward, offset;
    float fov;
    bool inView;
  };
  const Case cases[] = {
      {{0, 0, 1}, {0, 0, -1}, 179.9f, false},  // right behind
      {{0, 0, 1}, {0, 0, -1}, 180, true},      // a full field of view sees behind
      {{0, 0, 1}, {1, 0, 0}, 90, true},        // abeam, on the limit
      {{0, 0, 1}, {1, 0, -0.01f}, 90, false},  // just behind abeam
      {{0, 0, 1}, {0, 0, -1e-16f}, 10, true},  // lengths' product below 1e-15: angle 0
      {{0, 0, 1}, {0, 0, 0}, 0, true},         // on the unit's own spot
      {{0, 0, 0}, {0, 0, -1}, 0, true},        // no forward at all
      {{0, 0, 1e-8f}, {0, 0, -1e-6f}, 10, false},  // tiny, but a product of 1e-14 still has a direction
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FlockMath::IsInView(c.forward, c.offset, c.fov), c.inView)
        << c.offset.x << " " << c.offset.z << " fov " << c.fov;
  }
}

}  // namespace
