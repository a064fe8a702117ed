// Normalising and the smoothing spring: the small maths that steering code
// leans on every frame.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Math.h"

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float kNoLimit = std::numeric_limits<float>::infinity();

TEST(SafeNormalizeTest, TinyVectorsBecomeZeroLongerOnesUnitLength) {
  struct Case {
    Vector3 v;
    bool zero;
  };
  const Case cases[] = {
      {{0, 0, 0}, true},       {{1e-6f, 0, 0}, true},   {{0, 0, 0.00001f}, true},  // at the limit: zero
      {{2e-5f, 0, 0}, false},  {{3, 0, 4}, false},      {{-1e6f, 2e6f, 0}, false},
  };
  for (const Case& c : cases) {
    const Vector3 n = engine::SafeNormalize(c.v);
    if (c.zero) {
      EXPECT_EQ(n, Vector3(0)) << c.v.x << " " << c.v.z;
    } else {
      EXPECT_NEAR(glm::length(n), 1.0f, 1e-6f) << c.v.x;
      EXPECT_GT(glm::dot(n, c.v), 0);
    }
    // The flat form agrees with the 3D one.
    const Vector2 flat = engine::SafeNormalize(Vector2(c.v.x, c.v.z));
    EXPECT_EQ(flat == Vector2(0), glm::length(Vector2(c.v.x, c.v.z)) <= 0.00001f);
  }
}

// Steps the scalar spring from `from` to `to` for `seconds` at 60 steps per second.
struct SpringRun {
  float value;
  float velocity = 0;
  bool overshot = false;
  bool monotone = true;
};
SpringRun Spring(float from, float to, float smoothTime, float maxSpeed, float seconds, float dt = 1.0f / 60) {
  SpringRun r{from};
  const float sign = to > from ? 1.0f : -1.0f;
  for (float t = 0; t < seconds - 1e-6f; t += dt) {
    const float before = r.value;
    r.value = engine::SmoothDamp(r.value, to, r.velocity, smoothTime, maxSpeed, dt);
    if ((r.value - to) * sign > 0) r.overshot = true;
    if ((r.value - before) * sign < 0) r.monotone = false;
  }
  return r;
}

TEST(SmoothDampTest, ClosesInWithoutOvershootAndSettlesInAboutTheSmoothingTime) {
  struct Case {
    float from, to, smoothTime;
  };
  const Case cases[] = {{0, 10, 0.5f}, {10, 0, 0.5f}, {-3, 4, 0.1f}, {-2, -1, 2.0f}, {0, 100, 1.0f}};
  for (const Case& c : cases) {
    const float gap = std::abs(c.to - c.from);
    const SpringRun early = Spring(c.from, c.to, c.smoothTime, kNoLimit, c.smoothTime);
    const SpringRun late = Spring(c.from, c.to, c.smoothTime, kNoLimit, 4 * c.smoothTime);
    EXPECT_FALSE(late.overshot) << c.from << " -> " << c.to;
    EXPECT_TRUE(late.monotone) << c.from << " -> " << c.to;
    // After one smoothing time most of the way is done, but not all of it.
    EXPECT_LT(std::abs(early.value - c.to), 0.5f * gap) << c.from << " -> " << c.to;
    EXPECT_GT(std::abs(early.value - c.to), 0.05f * gap) << c.from << " -> " << c.to;
    EXPECT_LT(std::abs(late.value - c.to), 0.01f * gap) << c.from << " -> " << c.to;
  }
}

TEST(SmoothDampTest, TheSpeedLimitCapsEveryStep) {
  float value = 0, velocity = 0;
  const float dt = 0.02f;
  for (int i = 0; i < 100; ++i) {
    const float before = value;
    value = engine::SmoothDamp(value, 1000, velocity, 0.3f, 5, dt);
    EXPECT_LE(value - before, 5 * dt * 1.0001f) << "step " << i;
  }
  EXPECT_GT(value, 0);
}

TEST(SmoothDampTest, DegenerateStepsStayFinite) {
  // No time passing changes nothing; a zero smoothing time snaps to the
  // target without dividing by zero; a huge step lands on it.
  float velocity = 3;
  EXPECT_EQ(engine::SmoothDamp(2.0f, 8.0f, velocity, 0.5f, kNoLimit, 0), 2.0f);
  EXPECT_EQ(velocity, 3);

  velocity = 0;
  const float snapped = engine::SmoothDamp(2.0f, 8.0f, velocity, 0, kNoLimit, 1.0f / 60);
  EXPECT_TRUE(std::isfinite(snapped) && std::isfinite(velocity));
  EXPECT_NEAR(snapped, 8.0f, 1e-3f);

  velocity = 0;
  EXPECT_FLOAT_EQ(engine::SmoothDamp(2.0f, 8.0f, velocity, 0.5f, kNoLimit, 1000), 8.0f);
  EXPECT_NEAR(velocity, 0, 1e-3f);
}

TEST(SmoothDampTest, VectorsMoveAlongTheLineToTheTargetAsTheScalarDoes) {
  // Along one axis the 3D spring is the scalar spring; off the axis it stays
  // on the straight line from start to target.
  float s = 1, sv = 0;
  Vector3 v(1, 0, 0), vv(0);
  Vector2 f(0, 1), fv(0);
  const Vector3 from(1, 2, 3), to(-5, 6, 0);
  Vector3 d = from, dv(0);
  for (int i = 0; i < 40; ++i) {
    s = engine::SmoothDamp(s, 9.0f, sv, 0.4f, kNoLimit, 1.0f / 60);
    v = engine::SmoothDamp(v, Vector3(9, 0, 0), vv, 0.4f, kNoLimit, 1.0f / 60);
    f = engine::SmoothDamp(f, Vector2(0, 9), fv, 0.4f, kNoLimit, 1.0f / 60);
    d = engine::SmoothDamp(d, to, dv, 0.4f, kNoLimit, 1.0f / 60);
    EXPECT_FLOAT_EQ(v.x, s);
    EXPECT_FLOAT_EQ(f.y, s);
    EXPECT_EQ(v.y, 0);
    const Vector3 along = glm::normalize(to - from);
    const Vector3 off = (d - from) - along * glm::dot(d - from, along);
    EXPECT_LT(glm::length(off), 1e-4f);
  }
}

}  // namespace
